#!/usr/bin/env bash
# Builds what is needed and writes the host package's descriptive files from
# the registry (registry/classes.cpp) and the plug-ins: help/, patchers/,
# docs/refpages/, examples/, docs/package-readme.md and the table of classes
# in README.md; and the registry's generated form, registry/classes.json.
# The tests kiv_package_docs_current and kiv_classes_json_current fail until
# what it writes is committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bash "$root/scripts/setup.sh" "$build"
"$build/bin/kiv_package_docs" "$root"
"$build/bin/kiv_classes_json" "$root/registry/classes.json"

#!/usr/bin/env bash
# Builds what is needed and writes the host package's descriptive files from
# the table of classes (tools/classes.cpp) and the plug-ins: help/,
# patchers/, docs/refpages/, examples/, docs/package-readme.md and the
# table of classes in README.md. The test kiv_package_docs_current fails
# until what it writes is committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bash "$root/scripts/setup.sh" "$build"
"$build/bin/kiv_package_docs" "$root"

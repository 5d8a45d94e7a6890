#!/usr/bin/env bash
# The macOS stage of CI: cross-builds the universal bundles into build-mac/
# (scripts/build-macos.sh), makes the host package of both systems from
# them and the Windows build of build-win/ (built first when missing), and
# checks the bundles, their host imports against the .mxe64 files', and
# the package (tests/macos/check.py). Nothing here runs the bundles: that
# takes a Mac.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-mac}"
win="${2:-$root/build-win}"

bash "$root/scripts/build-macos.sh" "$build"
[ -f "$win/package/kiv.descriptors/extensions/kiv.splash.mxe64" ] ||
  bash "$root/scripts/build-windows.sh" "$win"
version="$(sed -n 's/^project(kiv_descriptors VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
zip_file="$build/kiv.descriptors-$version.zip"
bash "$root/scripts/make-package.sh" "$zip_file" "$win/package/kiv.descriptors" \
  "$build/package/kiv.descriptors"
/usr/bin/python3 "$root/tests/macos/check.py" "$build" "$win" --zip "$zip_file"

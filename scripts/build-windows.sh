#!/usr/bin/env bash
# Cross-builds the collection for 64-bit Windows into build-win/ (or the
# folder given as $1, with extra CMake options after it): the plug-ins as
# .mxe64 files, the stand-in host as MaxAPI.dll and MaxAudio.dll, kiv.exe
# and the test programs. Installs the MinGW-w64 cross compiler and Wine
# when they are missing. Run the tests with: ctest --test-dir build-win
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-win}"
shift || true
# An absolute folder: the zip is made from inside it.
mkdir -p "$build"
build="$(cd "$build" && pwd)"

packages=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
          googletest libcli11-dev nlohmann-json3-dev libdragonbox-dev zip)
source "$root/scripts/install-missing.sh"
install_missing build-windows --no-install-recommends -- "${packages[@]}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "$@" >&2
ninja -C "$build" >&2

# The host package of the Windows files alone (scripts/make-package.sh).
version="$(sed -n 's/^project(kiv_descriptors VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
bash "$root/scripts/make-package.sh" "$build/kiv.descriptors-$version-win64.zip" \
  "$build/package/kiv.descriptors"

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
          googletest libcli11-dev nlohmann-json3-dev zip)
source "$root/scripts/install-missing.sh"
install_missing build-windows --no-install-recommends -- "${packages[@]}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "$@" >&2
ninja -C "$build" >&2

# The host package as a user installs it: the zip's top folder goes into
# the host's Packages folder. It holds the plug-ins, the help, pfft~ and
# example patchers and reference pages, the icon, the host users' README,
# the licence, the source of this version (the working tree's tracked files
# as they are, a git archive) and package-info.json listing them.
version="$(sed -n 's/^project(kiv_descriptors VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
stage="$build/zip/kiv.descriptors"
rm -rf "$build/zip"
mkdir -p "$stage/docs" "$stage/source"
for folder in externals extensions help patchers examples; do
  cp -r "$build/package/kiv.descriptors/$folder" "$stage/"
done
cp -r "$build/package/kiv.descriptors/docs/refpages" "$stage/docs/"
cp "$root/docs/package-readme.md" "$stage/README.md"
cp "$root/LICENSE" "$root/icon.png" "$stage/"
source_archive="$stage/source/kiv.descriptors-$version-source.tar.gz"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  tree="$(git -C "$root" stash create 2>/dev/null || true)"
  git -C "$root" archive --format=tar.gz --prefix="kiv.descriptors-$version/" \
    -o "$source_archive" "${tree:-HEAD}"
else
  # Built from an unpacked source archive: the tree as it is, less builds.
  tar -czf "$source_archive" -C "$(dirname "$root")" --exclude='build*' \
    --transform "s|^$(basename "$root")|kiv.descriptors-$version|" "$(basename "$root")"
fi
/usr/bin/python3 "$root/scripts/package-info.py" "$stage" "$version"
zip_file="$build/kiv.descriptors-$version-win64.zip"
rm -f "$zip_file"
(cd "$build/zip" && zip -qr -X "$zip_file" kiv.descriptors)
echo "build-windows: $zip_file" >&2

#!/usr/bin/env bash
# Cross-builds the plug-ins for macOS into build-mac/ (or the folder given
# as $1): universal .mxo bundles, arm64 (macOS 11 and later, signed ad hoc
# by the linker) and x86_64 (macOS 10.13 and later), in
# DIR/package/kiv.descriptors/externals and extensions, with the package's
# patchers and reference pages beside them. Installs Debian's clang, lld,
# llvm and libc++ headers when they are missing. One build tree per
# architecture (DIR/arm64, DIR/x86_64), then each bundle's two files made
# into one with llvm-lipo. Check the bundles with:
#   /usr/bin/python3 tests/macos/check.py DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-mac}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

packages=(cmake ninja-build clang-14 lld-14 llvm-14 libc++-14-dev)
source "$root/scripts/install-missing.sh"
install_missing build-macos --no-install-recommends -- "${packages[@]}"

for arch in arm64 x86_64; do
  cmake -S "$root" -B "$build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/darwin.cmake" -DKIV_MACOS_ARCH="$arch" \
    -DKIV_PLUGINS_ONLY=ON >&2
  ninja -C "$build/$arch" >&2
done

# The universal package: the arm64 tree's package folder, each bundle's
# executable replaced by the two architectures' in one file. The bundles
# are the ones the build made, the project's list of plug-ins.
package="$build/package/kiv.descriptors"
rm -rf "$build/package"
mkdir -p "$build/package"
cp -r "$build/arm64/package/kiv.descriptors" "$package"
count=0
for folder in externals extensions; do
  for bundle in "$package/$folder"/*.mxo; do
    name="$(basename "$bundle" .mxo)"
    other="$build/x86_64/package/kiv.descriptors/$folder/$name.mxo/Contents/MacOS/$name"
    if [ ! -f "$other" ]; then
      echo "build-macos: $folder/$name.mxo was built for arm64 but not for x86_64" >&2
      exit 1
    fi
    llvm-lipo-14 -create "$build/arm64/package/kiv.descriptors/$folder/$name.mxo/Contents/MacOS/$name" \
      "$other" -output "$bundle/Contents/MacOS/$name"
    count=$((count + 1))
  done
done
for bundle in "$build/x86_64/package/kiv.descriptors"/{externals,extensions}/*.mxo; do
  rel="${bundle#"$build/x86_64/package/kiv.descriptors/"}"
  if [ ! -d "$package/$rel" ]; then
    echo "build-macos: $rel was built for x86_64 but not for arm64" >&2
    exit 1
  fi
done
echo "build-macos: $count universal bundles in $package" >&2

#!/usr/bin/env bash
# Makes the host package as a user installs it, a zip whose top folder
# goes into the host's Packages folder:
#   scripts/make-package.sh ZIP PACKAGE_DIR [PACKAGE_DIR...]
# Each PACKAGE_DIR is a built package/kiv.descriptors folder: the plug-ins
# of all of them side by side in externals/ and extensions/ (the Windows
# build's .mxe64 files beside the macOS build's .mxo bundles), and from the
# first the help, pfft~ and example patchers and the reference pages; then
# the icon, the host users' README, the licence, the source of this version
# (the working tree's tracked files as they are, a git archive) and
# package-info.json listing them and the systems the plug-ins are for.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
zip_file="$(realpath -m "$1")"
shift
version="$(sed -n 's/^project(kiv_descriptors VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
work="$(mktemp -d "${zip_file%.zip}.stage.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/kiv.descriptors"
mkdir -p "$stage/docs" "$stage/source" "$stage/externals" "$stage/extensions"
for folder in help patchers examples; do
  cp -r "$1/$folder" "$stage/"
done
cp -r "$1/docs/refpages" "$stage/docs/"
for package in "$@"; do
  for folder in externals extensions; do
    cp -r "$package/$folder"/. "$stage/$folder/"
  done
done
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
rm -f "$zip_file"
(cd "$work" && zip -qr -X "$zip_file" kiv.descriptors)
echo "make-package: $zip_file" >&2

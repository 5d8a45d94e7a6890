#!/usr/bin/env bash
# The project's scripts on their command lines, each run in a copy of the
# project whose heavy steps (the set-up and build, the package installer,
# CMake and Ninja) are stand-ins that only leave a mark: scripts/test.sh
# refuses what it does not know with its usage and exit code 2, before it
# builds or runs anything; scripts/build-windows.sh makes its zip in a
# build folder given relative to the working folder.
#   scripts_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A copy of the project with the stand-ins.
root="$work/project"
mkdir -p "$root/scripts" "$root/docs" "$work/bin"
cp "$source_dir/scripts/test.sh" "$source_dir/scripts/build-windows.sh" \
  "$source_dir/scripts/make-package.sh" "$root/scripts/"
cat >"$root/scripts/setup.sh" <<'STUB'
touch "$(dirname "${BASH_SOURCE[0]}")/../setup-ran"
exit 1
STUB
echo 'install_missing() { :; }' >"$root/scripts/install-missing.sh"
cat >"$root/scripts/package-info.py" <<'STUB'
import json, sys
json.dump({"version": sys.argv[2]}, open(sys.argv[1] + "/package-info.json", "w"))
STUB
echo 'project(kiv_descriptors VERSION 9.8.7 LANGUAGES CXX)' >"$root/CMakeLists.txt"
echo "readme" >"$root/docs/package-readme.md"
echo "licence" >"$root/LICENSE"
echo "icon" >"$root/icon.png"
# CMake lays out the package in the build folder given after -B; Ninja has
# nothing to do.
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
while [ "$#" -gt 0 ] && [ "$1" != "-B" ]; do shift; done
package="$2/package/kiv.descriptors"
for folder in externals extensions help patchers examples docs/refpages; do
  mkdir -p "$package/$folder" && echo x >"$package/$folder/file"
done
STUB
printf '#!/bin/sh\n' >"$work/bin/ninja"
chmod +x "$work/bin/cmake" "$work/bin/ninja"

# scripts/test.sh: the options it knows reach the set-up, any other is
# refused before it.
while IFS='|' read -r args expected; do
  rm -f "$root/setup-ran"
  read -r -a words <<<"$args"
  err="$(bash "$root/scripts/test.sh" "${words[@]}" 2>&1 >/dev/null)"
  code=$?
  if [ "$expected" = refused ] || [ "$expected" = help ]; then
    want=$([ "$expected" = help ] && echo 0 || echo 2)
    [ "$code" -eq "$want" ] || fail "test.sh $args: exit $code, not $want"
    [[ "$err" == *"usage: scripts/test.sh [--sanitize | --tsan]"* ]] ||
      fail "test.sh $args: no usage on stderr: $err"
    [ ! -e "$root/setup-ran" ] || fail "test.sh $args: the set-up ran"
  else
    [ -e "$root/setup-ran" ] || fail "test.sh $args: the set-up did not run"
  fi
done <<'CASES'
--sanitise|refused
--tsan extra|refused
-h|help
--help|help
-x|refused
--sanitize --tsan|refused
|runs
--sanitize|runs
--tsan|runs
CASES

# scripts/build-windows.sh with a relative folder, and with an absolute one.
for build in build-rel "$work/build-abs"; do
  log="$(cd "$work" && PATH="$work/bin:$PATH" bash "$root/scripts/build-windows.sh" "$build" 2>&1)"
  code=$?
  zip_file="$(cd "$work" && pwd)/${build#"$work/"}/kiv.descriptors-9.8.7-win64.zip"
  if [ "$code" -ne 0 ]; then
    fail "build-windows.sh $build: exit $code: $log"
  elif [[ "$(unzip -l "$zip_file" 2>&1)" != *"kiv.descriptors/README.md"* ]]; then
    fail "build-windows.sh $build: no package in $zip_file: $(unzip -l "$zip_file" 2>&1) $log"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "scripts: test.sh refuses what it does not know; build-windows.sh takes a relative folder"

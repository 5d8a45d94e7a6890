#!/usr/bin/env bash
# The Windows stage of CI: cross-builds into build-win/ (scripts/build-windows.sh),
# runs the test programs under Wine (a failed one once more: Wine's loader
# has been seen to assert at the exit of a passing program), then checks
# the .mxe64 files and compares kiv.exe under Wine with the Linux kiv of
# build/ (built first when missing).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-win}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

bash "$root/scripts/build-windows.sh" "$build"
[ -x "$root/build/bin/kiv" ] || bash "$root/scripts/setup.sh" "$root/build"

export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 -j "$(nproc)"
/usr/bin/python3 "$root/tests/windows/check.py" "$build" "$root/build"

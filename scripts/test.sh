#!/usr/bin/env bash
# Sets up, builds and runs the tests. With --sanitize, the build and the run
# use AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-asan"
  bash "$root/scripts/setup.sh" "$build" -DKIV_SANITIZE=ON
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build="$root/build"
  bash "$root/scripts/setup.sh" "$build"
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)"

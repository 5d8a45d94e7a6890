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

# The Python module and the corpus runner, with Debian's interpreter (the
# sanitizer build leaves the module out).
if [ "${1:-}" != "--sanitize" ]; then
  if [ ! -d "$build/python/kivdescriptors" ]; then
    echo "test: the Python module was not built (is pybind11-dev installed?)" >&2
    exit 1
  fi
  status=0
  PYTHONPATH="$build/python" KIV_PROGRAM="$build/bin/kiv" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -m pytest -q -p no:cacheprovider "$root/tests/python" || status=$?
  if [ "$status" -eq 5 ]; then
    echo "test: pytest collected no test" >&2
    exit 1
  fi
  exit "$status"
fi

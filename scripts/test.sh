#!/usr/bin/env bash
# Sets up, builds and runs the tests, and checks that the C++ sources are
# formatted as the root .clang-format says. With --sanitize, the build and the run
# use AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/); with
# --tsan, ThreadSanitizer (in build-tsan/; of the program's tests, those of
# its threads only), where a single race report fails the test that shows it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() {
  echo "usage: scripts/test.sh [--sanitize | --tsan]" >&2
  exit "$1"
}
# One option at most, and only those: a mistyped one must not run the plain
# tests and pass.
if [ "$#" -gt 1 ]; then usage 2; fi
case "${1:-}" in
  "" | --sanitize | --tsan) ;;
  -h | --help) usage 0 ;;
  *) usage 2 ;;
esac
case "${1:-}" in
  --sanitize)
    build="$root/build-asan"
    bash "$root/scripts/setup.sh" "$build" -DKIV_SANITIZE=ON
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  --tsan)
    build="$root/build-tsan"
    bash "$root/scripts/setup.sh" "$build" -DKIV_TSAN=ON
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    ;;
  *)
    build="$root/build"
    bash "$root/scripts/setup.sh" "$build"
    ;;
esac
cd "$build"
run=()
# ThreadSanitizer cannot map its shadow memory under some kernels' address
# randomisation: run without it where the system lets us.
if [ "${1:-}" = "--tsan" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" ctest --output-on-failure -j "$(nproc)"

# The Python module and the corpus runner (the sanitizer builds leave the
# module out): its wheel, made from this build as pip install . makes it,
# installed into a fresh virtual environment of Debian's interpreter that
# sees the system's NumPy, pandas and Dask; the tests import the installed
# package, not the build tree.
if [ -z "${1:-}" ]; then
  if [ ! -d "$build/python/kivdescriptors" ]; then
    echo "test: the Python module was not built (is pybind11-dev installed?)" >&2
    exit 1
  fi
  export PIP_DISABLE_PIP_VERSION_CHECK=1
  rm -rf "$build/python-dist" "$build/python-venv"
  (cd "$root" && KIV_BUILD_DIR="$build" /usr/bin/python3 -m pip wheel -q --no-build-isolation \
    --no-deps --no-index -w "$build/python-dist" .) >&2
  /usr/bin/python3 -m venv --system-site-packages "$build/python-venv"
  "$build/python-venv/bin/python" -m pip install -q --no-index "$build"/python-dist/*.whl >&2
  status=0
  KIV_TEST_INSTALLED=1 KIV_PROGRAM="$build/bin/kiv" PYTHONDONTWRITEBYTECODE=1 \
    "$build/python-venv/bin/python" -m pytest -q -rs -p no:cacheprovider "$root/tests/python" ||
    status=$?
  if [ "$status" -eq 5 ]; then
    echo "test: pytest collected no test" >&2
    exit 1
  fi
  # The C++ sources as the root .clang-format makes them.
  bash "$root/scripts/check-format.sh" || status=1
  exit "$status"
fi

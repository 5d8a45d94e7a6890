#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into BUILD_DIR and runs it for SECONDS in all,
# starting from the inputs kept in tests/fuzz/corpus/NAME. Exits non-zero
# when the fuzzer finds a crash, a leak, a hang or a failed check; the input
# that shows it is left in BUILD_DIR/fuzz-artifacts/NAME (copy it into the
# kept corpus once mended, so that the replay test keeps it).
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS [lists|signals]   (default: lists)
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [lists|signals]" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(realpath -m "$1")"
seconds="$2"
name="${3:-lists}"
case "$name" in
  lists | signals) ;;
  *) echo "run.sh: no fuzz target \"$name\"" >&2; exit 2 ;;
esac
target="kiv_${name}_fuzz"

for tool in clang clang++ cmake ninja; do
  command -v "$tool" >/dev/null ||
    { echo "run.sh: $tool is not installed (scripts/setup.sh installs what the build needs)" >&2; exit 2; }
done

# A build directory made with another compiler cannot be switched to clang.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$build/CMakeCache.txt"; then
  echo "run.sh: $build was configured with another compiler; give a new BUILD_DIR" >&2
  exit 2
fi
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIV_FUZZ=ON -DKIV_SANITIZE=OFF -DKIV_TSAN=OFF -DKIV_TESTS=ON -DKIV_TOOLS=OFF \
  -DKIV_BENCH=OFF >/dev/null
ninja -C "$build" "$target"

corpus="$build/fuzz-corpus/$name"
artifacts="$build/fuzz-artifacts/$name"
mkdir -p "$corpus" "$artifacts"
kept="$root/tests/fuzz/corpus/$name"
if [ -d "$kept" ]; then cp -n "$kept"/* "$corpus"/ 2>/dev/null || true; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# -timeout: one input taking this long counts as a hang.
"$build/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"

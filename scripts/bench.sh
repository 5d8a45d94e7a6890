#!/usr/bin/env bash
# Benchmarks, one command: the per-object figures (Google Benchmark: one
# spectral frame of n = 64, 512 and 4096 bins through each signal object,
# as a multiple of the floor, a dependent sum of n doubles in bin order, in
# the same binary) and the whole-file figures of kiv analyze on generated
# test sounds (FFT 1024, overlap 4, every object, CSV to a file) side by
# side with aubiomfcc and with aubio's Python bindings computing the
# comparable set (bench/aubio_set.py), FFT 256 to 16384, the threads of
# one analysis (one thread, the default budget, and the default without the
# spin before a sleep), -j 1 to 8 over eight files, and peak memory for
# 60 s and 600 s.
#
#   scripts/bench.sh [RUNS]     RUNS timed runs per figure (default 5), medians
#
# Builds into build-bench/ (the default optimisation of the project), installs
# aubio-tools and python3-aubio when missing, and writes the tables to
# build-bench/bench-results.md as well as to stdout. Whole-process wall
# times on a shared machine are noisy: the ratios are taken run by run,
# alternating the commands, and the medians are reported.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
runs="${1:-5}"

KIV_EXTRA_PACKAGES="aubio-tools python3-aubio python3-numpy time" \
  bash "$root/scripts/setup.sh" "$build" -DKIV_BENCH=ON -DKIV_TESTS=OFF

kiv="$build/bin/kiv"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
results="$build/bench-results.md"
: >"$results"
say() { printf '%s\n' "$*" | tee -a "$results"; }

# Wall seconds and peak resident KiB of one run of a command.
timed() {
  if ! /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr"; then
    cat "$work/stderr" >&2
    echo "bench: failed: $*" >&2
    exit 1
  fi
  cat "$work/time"
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f\n", a / b}'; }

echo "bench: making the test sounds" >&2
"$build/bin/kiv_bench_sound" "$work/s180.wav" 180
"$build/bin/kiv_bench_sound" "$work/s60.wav" 60
"$build/bin/kiv_bench_sound" "$work/s600.wav" 600
mkdir -p "$work/eight" "$work/out"
for i in 1 2 3 4 5 6 7 8; do cp "$work/s60.wav" "$work/eight/f$i.wav"; done

say "# Benchmark run"
say ""
say "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
say "Commit: $(git -C "$root" rev-parse --short HEAD); $runs runs per figure, medians"
say ""

echo "bench: per-object figures" >&2
"$build/bin/kiv_bench" --benchmark_format=json --benchmark_out="$work/objects.json" \
  --benchmark_out_format=json --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true >/dev/null 2>&1
/usr/bin/python3 - "$work/objects.json" <<'PY' | tee -a "$results"
import json, sys
rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name, n = b["run_name"].rsplit("/", 1)
    rows.setdefault(name, {})[int(n)] = b["cpu_time"]
floor = rows.pop("floor")
print("## One frame through each signal object, as a multiple of the floor\n")
print("| object | n = 64 | n = 512 | n = 4096 |")
print("|---|---|---|---|")
print("| floor (ns) | " + " | ".join(f"{floor[n]:.0f}" for n in (64, 512, 4096)) + " |")
for name in sorted(rows):
    print(f"| {name} | " + " | ".join(f"{rows[name][n] / floor[n]:.1f}" for n in (64, 512, 4096)) + " |")
print()
PY

echo "bench: kiv analyze against aubio" >&2
kiv_run=("$kiv" analyze -q "$work/s180.wav" -o "$work/out/s180.csv" --force)
: >"$work/k"; : >"$work/m"; : >"$work/p"; : >"$work/rm"; : >"$work/rp"
for ((i = 0; i < runs; i++)); do
  k=$(timed "${kiv_run[@]}" | cut -d' ' -f1)
  m=$(timed aubiomfcc -B 1024 -H 256 -i "$work/s180.wav" | cut -d' ' -f1)
  p=$(timed /usr/bin/python3 "$root/bench/aubio_set.py" "$work/s180.wav" "$work/out/aubio.csv" | cut -d' ' -f1)
  echo "$k" >>"$work/k"; echo "$m" >>"$work/m"; echo "$p" >>"$work/p"
  ratio "$k" "$m" >>"$work/rm"; ratio "$k" "$p" >>"$work/rp"
done
kmed=$(median <"$work/k")
say "## Whole file: 180 s mono, 44.1 kHz, FFT 1024, overlap 4, every object, CSV to a file"
say ""
say "| figure | median |"
say "|---|---|"
say "| kiv analyze, wall seconds | $kmed |"
say "| kiv analyze, real-time factor | $(ratio 180 "$kmed") |"
say "| aubiomfcc -B 1024 -H 256, wall seconds | $(median <"$work/m") |"
say "| aubio Python set (bench/aubio_set.py), wall seconds | $(median <"$work/p") |"
say "| kiv analyze ÷ aubiomfcc, run by run | $(median <"$work/rm") |"
say "| kiv analyze ÷ aubio Python set, run by run | $(median <"$work/rp") |"
say ""

echo "bench: FFT sizes" >&2
say "## FFT sizes (180 s file, overlap 4): real-time factor, wall"
say ""
say "| FFT | default peaks' FFT (4096) | peaks at the same FFT |"
say "|---|---|---|"
for fft in 256 512 1024 2048 4096 8192 16384; do
  : >"$work/f"; : >"$work/g"
  for ((i = 0; i < runs; i++)); do
    timed "$kiv" analyze -q "$work/s180.wav" --fft "$fft" -o "$work/out/f.csv" --force | cut -d' ' -f1 >>"$work/f"
    timed "$kiv" analyze -q "$work/s180.wav" --fft "$fft" --pitch-fft "$fft" -o "$work/out/g.csv" --force | cut -d' ' -f1 >>"$work/g"
  done
  say "| $fft | $(ratio 180 "$(median <"$work/f")") | $(ratio 180 "$(median <"$work/g")") |"
done
say ""

echo "bench: threads" >&2
say "## Threads of one analysis (60 s file): wall seconds"
say ""
say "The default budget against one thread (--threads 1), and against the same"
say "threads whose waits all sleep at once on their condition variables"
say "(KIV_THREAD_SPIN=0): what the spin before a sleep buys, run by run."
say ""
say "| FFT | --threads 1 | default | default, no spin | no spin ÷ spin |"
say "|---|---|---|---|---|"
for fft in 256 1024; do
  : >"$work/t1"; : >"$work/td"; : >"$work/tn"; : >"$work/tr"
  for ((i = 0; i < runs; i++)); do
    t1=$(timed "$kiv" analyze -q "$work/s60.wav" --fft "$fft" --threads 1 -o "$work/out/t.csv" --force | cut -d' ' -f1)
    td=$(timed "$kiv" analyze -q "$work/s60.wav" --fft "$fft" -o "$work/out/t.csv" --force | cut -d' ' -f1)
    tn=$(KIV_THREAD_SPIN=0 timed "$kiv" analyze -q "$work/s60.wav" --fft "$fft" -o "$work/out/t.csv" --force | cut -d' ' -f1)
    echo "$t1" >>"$work/t1"; echo "$td" >>"$work/td"; echo "$tn" >>"$work/tn"
    ratio "$tn" "$td" >>"$work/tr"
  done
  say "| $fft | $(median <"$work/t1") | $(median <"$work/td") | $(median <"$work/tn") | $(median <"$work/tr") |"
done
say ""

echo "bench: -j" >&2
say "## Eight 60 s files at once: speed-up of -j N over -j 1 (wall)"
say ""
say "| -j | wall seconds | speed-up |"
say "|---|---|---|"
j1=""
for j in 1 2 4 8; do
  : >"$work/j"
  for ((i = 0; i < runs; i++)); do
    timed "$kiv" analyze -q -j "$j" -d "$work/out/j" --force "$work"/eight/*.wav | cut -d' ' -f1 >>"$work/j"
  done
  w=$(median <"$work/j")
  [ -n "$j1" ] || j1="$w"
  say "| $j | $w | $(ratio "$j1" "$w") |"
done
say ""

echo "bench: peak memory" >&2
say "## Peak memory (resident, whole process)"
say ""
say "| file | MiB |"
say "|---|---|"
for s in 60 600; do
  kib=$(timed "$kiv" analyze -q "$work/s$s.wav" -o "$work/out/m.csv" --force | cut -d' ' -f2)
  say "| $s s | $(awk -v k="$kib" 'BEGIN {printf "%.1f", k / 1024}') |"
done

echo "bench: the Python module and the Dask corpus runner" >&2
say ""
say "## Python: kivdescriptors against kiv, the corpus runner on 1 to 8 workers"
say ""
say '```'
PYTHONPATH="$build/python" /usr/bin/python3 "$root/bench/python_bench.py" --runs "$runs" \
  --kiv "$kiv" 2>"$work/python_bench.err" | tee -a "$results"
say '```'
echo "bench: tables in $results" >&2

#!/usr/bin/env bash
# Benchmarks, one command: the per-object figures (Google Benchmark: one
# spectral frame of n = 64, 512 and 4096 bins through each signal object,
# as a multiple of the floor, a dependent sum of n doubles in bin order, in
# the same binary) and the whole-file figures of kiv analyze on generated
# test sounds (FFT 1024, overlap 4, every object, CSV to a file) side by
# side with aubiomfcc and with aubio's Python bindings computing the
# comparable set (bench/aubio_set.py): wall and processor time (user +
# system) at the defaults on all processors and with both pinned to one,
# and at FFT 256; FFT 256 to 16384, the threads of one analysis (one thread
# against the default budget), -j 1 to 8 over eight files, and peak memory
# for 60 s and 600 s.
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

# Wall seconds, processor seconds (user + system) and peak resident KiB of
# one run of a command.
timed() {
  if ! /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr"; then
    cat "$work/stderr" >&2
    echo "bench: failed: $*" >&2
    exit 1
  fi
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time"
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
runs = json.load(open(sys.argv[1]))["benchmarks"]
# One repetition has no aggregates: its one run stands for the median.
if not any(b.get("aggregate_name") == "median" for b in runs):
    for b in runs:
        b["aggregate_name"] = "median"
for b in runs:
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
# One processor this process may run on, for the pinned runs, and four
# (as many as it has, when fewer).
cpu=$(/usr/bin/python3 -c 'import os; print(min(os.sched_getaffinity(0)))')
cpu4=$(/usr/bin/python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:4])))')
kiv_run=("$kiv" analyze -q "$work/s180.wav" -o "$work/out/s180.csv" --force)
mfcc_run=(aubiomfcc -B 1024 -H 256 -i "$work/s180.wav")
for f in kw kc mw mc pw pc qw qc fw fc vw vc uw uc rd rp rf ra p; do : >"$work/$f"; done
for ((i = 0; i < runs; i++)); do
  read -r kw kc _ < <(timed "${kiv_run[@]}")
  read -r mw mc _ < <(timed "${mfcc_run[@]}")
  read -r pw pc _ < <(timed taskset -c "$cpu" "${kiv_run[@]}")
  read -r qw qc _ < <(timed taskset -c "$cpu" "${mfcc_run[@]}")
  read -r fw fc _ < <(timed "${kiv_run[@]}" --fft 256)
  read -r vw vc _ < <(timed taskset -c "$cpu4" "${kiv_run[@]}")
  read -r uw uc _ < <(timed taskset -c "$cpu4" "${kiv_run[@]}" --fft 256)
  read -r p _ < <(timed /usr/bin/python3 "$root/bench/aubio_set.py" "$work/s180.wav" "$work/out/aubio.csv")
  for f in kw kc mw mc pw pc qw qc fw fc vw vc uw uc p; do echo "${!f}" >>"$work/$f"; done
  ratio "$kc" "$mc" >>"$work/rd"; ratio "$pc" "$qc" >>"$work/rp"; ratio "$fc" "$kc" >>"$work/rf"
  echo "$kw $p" | awk '{printf "%.3f\n", $1 / $2}' >>"$work/ra"
done
med() { median <"$work/$1"; }
rt() { awk -v w="$(med "$1")" 'BEGIN {printf "%.0f", 180 / w}'; }
say "## Whole file: 180 s mono, 44.1 kHz, every object, CSV to a file, against aubiomfcc"
say ""
say "Seconds, medians; CPU is user + system time, the ratios taken run by run."
say "aubiomfcc -B 1024 -H 256 computes 13 MFCCs; kiv analyze the whole collection."
say ""
say "| run | kiv wall | kiv CPU | aubiomfcc wall / CPU | CPU ratio |"
say "|---|---|---|---|---|"
say "| defaults (FFT 1024), all processors | $(med kw) ($(rt kw)× real time) | $(med kc) | $(med mw) / $(med mc) | **$(med rd)** |"
say "| both pinned to one processor | $(med pw) ($(rt pw)×) | $(med pc) | $(med qw) / $(med qc) | **$(med rp)** |"
say "| \`--fft 256\`, all processors | $(med fw) ($(rt fw)×) | $(med fc) | | $(med rf) × kiv's own default |"
say "| defaults, 4 processors | $(med vw) ($(rt vw)×) | $(med vc) | | |"
say "| \`--fft 256\`, 4 processors | $(med uw) ($(rt uw)×) | $(med uc) | | |"
say ""
say "| figure | median |"
say "|---|---|"
say "| aubio Python set (bench/aubio_set.py), wall seconds | $(med p) |"
say "| kiv analyze ÷ aubio Python set, wall, run by run | $(median <"$work/ra") |"
say ""

echo "bench: numbers" >&2
say "## The text of one number of the 180 s table (kiv_numbers_bench), ns per cell, median"
say ""
say "| write_number (the program's) | std::to_chars (shortest form alone) |"
say "|---|---|"
"$build/bin/kiv_numbers_bench" "$work/out/s180.csv" --benchmark_format=json \
  --benchmark_out="$work/numbers.json" --benchmark_out_format=json \
  --benchmark_repetitions="$runs" >/dev/null 2>&1
/usr/bin/python3 - "$work/numbers.json" <<'PY' | tee -a "$results"
import json, statistics, sys
ns = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        ns.setdefault(b["run_name"], []).append(b["time_per_number"] * 1e9)  # given in seconds
print(f"| {statistics.median(ns['write_number']):.1f} | {statistics.median(ns['std::to_chars']):.1f} |")
PY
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
say "## Threads of one analysis (60 s file): wall and CPU seconds"
say ""
say "The default budget against one thread (--threads 1): the wall time the"
say "threads buy and the processor time they cost, run by run."
say ""
say "| FFT | --threads 1 wall / CPU | default wall / CPU | wall ÷ one thread | CPU ÷ one thread |"
say "|---|---|---|---|---|"
for fft in 256 1024; do
  for f in t1 c1 td cd tr cr; do : >"$work/$f"; done
  for ((i = 0; i < runs; i++)); do
    read -r t1 c1 _ < <(timed "$kiv" analyze -q "$work/s60.wav" --fft "$fft" --threads 1 -o "$work/out/t.csv" --force)
    read -r td cd _ < <(timed "$kiv" analyze -q "$work/s60.wav" --fft "$fft" -o "$work/out/t.csv" --force)
    for f in t1 c1 td cd; do echo "${!f}" >>"$work/$f"; done
    ratio "$td" "$t1" >>"$work/tr"; ratio "$cd" "$c1" >>"$work/cr"
  done
  say "| $fft | $(med t1) / $(med c1) | $(med td) / $(med cd) | $(med tr) | $(med cr) |"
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
  kib=$(timed "$kiv" analyze -q "$work/s$s.wav" -o "$work/out/m.csv" --force | cut -d' ' -f3)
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

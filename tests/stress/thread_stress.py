#!/usr/bin/python3
"""kiv analyze with its threads on, under stress: every thread budget
(--threads 1 to 8: the peaks on the analysis thread, on one of their own,
with their transforms ahead on another, with 0 to 3 row-formatting
threads), FFT sizes from 16 to 16384 with the peaks' FFT smaller, larger
and equal, short, long, cut and empty inputs, tables to a file, to a pipe
and as JSON with a picture, and several files at once. Many runs go side
by side, so that the threads of each compete for the processors.

Every run is bounded: the program's own watchdog is set to 20 s (a thread
that stops answering ends the run with 70) and the run is killed after
--timeout seconds; either fails the case, by name, with the threads' stacks
when gdb is there. The table of every threaded run must be byte for byte
that of --threads 1, its messages the same.

usage: thread_stress.py --kiv KIV --work FOLDER [-j N] [--long N] [--quick]
"""

import argparse
import concurrent.futures
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import time

THREADS = [2, 3, 4, 8]  # against the reference, --threads 1
# FFT size, the peaks' FFT size, overlap: the peaks' frames smaller, larger,
# 16 times larger (their transforms go ahead), the same (one container),
# a hop longer than the peaks' frame.
SETTINGS = [
    (16, 64, 4), (64, 16, 2), (256, 4096, 4), (256, 64, 1), (1024, 4096, 4),
    (1024, 256, 8), (4096, 65536, 4), (16384, 4096, 2), (16384, 16384, 4),
]
QUICK_SETTINGS = [(16, 64, 4), (256, 4096, 4), (1024, 256, 8), (16384, 16384, 4)]
# The long runs: those where a frame is shortest beside its peaks' frame.
LONG_SETTINGS = [(256, 4096, 4), (1024, 4096, 4), (64, 1024, 2)]


def wav(path, samples, rate, claimed=None):
    """16-bit mono WAV; claimed, when given, is the frame count the header promises."""
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples)
    size = len(data) if claimed is None else 2 * claimed
    header = (b"RIFF" + struct.pack("<I", 36 + size) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, rate, 2 * rate, 2, 16) + b"data" +
              struct.pack("<I", size))
    with open(path, "wb") as f:
        f.write(header + data)


def tone(seconds, rate):
    """A gliding harmonic tone over a little noise, the same every time."""
    out, phase, noise = [], 0.0, 12345
    for j in range(int(seconds * rate)):
        phase += 2 * math.pi * (180.0 + 40.0 * math.sin(j / rate)) / rate
        noise = (noise * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(0.3 * math.sin(phase) + 0.15 * math.sin(3 * phase) +
                   0.02 * (noise / 0x7FFFFFFF - 0.5))
    return out


def make_inputs(folder, long_seconds):
    os.makedirs(folder)
    short = tone(1.5, 22050)
    wav(os.path.join(folder, "short.wav"), short, 22050)
    wav(os.path.join(folder, "cut.wav"), short[:16000], 22050, claimed=len(short))
    wav(os.path.join(folder, "tiny.wav"), short[:100], 8000)
    wav(os.path.join(folder, "empty.wav"), [], 22050)
    if long_seconds:
        wav(os.path.join(folder, "long.wav"), tone(long_seconds, 44100), 44100)


class Case:
    def __init__(self, name, inputs, settings, threads, output, code=0, warning=None):
        self.name, self.inputs, self.settings = name, inputs, settings
        self.threads, self.output, self.code, self.warning = threads, output, code, warning
        self.reference = None  # the case whose table and messages this one's must equal

    def key(self):
        return (tuple(self.inputs), self.settings, "json" if self.output == "json" else "csv")


def cases(quick, long_runs):
    out = []
    # A WAV file cut short is measured: it reads to its end without a warning.
    inputs = [("short", None), ("cut", None), ("tiny", None)]
    for fft, pitch, overlap in (QUICK_SETTINGS if quick else SETTINGS):
        for k, (source, warning) in enumerate(inputs):
            settings = (fft, pitch, overlap)
            name = "%s fft %d pitch %d overlap %d" % (source, fft, pitch, overlap)
            refs = {}
            for output in ("file", "json"):
                refs[output] = Case("%s, --threads 1, %s" % (name, output), [source], settings, 1,
                                    output, warning=warning)
                out.append(refs[output])
            for i, t in enumerate(THREADS):
                output = ("file", "pipe", "json")[(i + k) % 3]
                c = Case("%s, --threads %d, %s" % (name, t, output), [source], settings, t, output,
                         warning=warning)
                c.reference = refs["json" if output == "json" else "file"]
                out.append(c)
    for t in [1] + THREADS:
        out.append(Case("empty, --threads %d" % t, ["empty"], (1024, 4096, 4), t, "file",
                        code=65, warning="holds no samples"))
    if not quick:
        ref = Case("short and cut, -j 2, --threads 1", ["short", "cut"], (256, 4096, 4), 1,
                   "dir")
        out.append(ref)
        for t in (2, 4):
            c = Case("short and cut, -j 2, --threads %d" % t, ["short", "cut"], (256, 4096, 4),
                     t, "dir")
            c.reference = ref
            out.append(c)
    # The long runs, the threads' hand-overs by the hundred thousand.
    for n in range(long_runs):
        fft, pitch, overlap = LONG_SETTINGS[n % len(LONG_SETTINGS)]
        t = (8, 4, 3, 2)[n // len(LONG_SETTINGS) % 4]
        output = ("file", "pipe", "json")[n % 3]
        out.append(Case("long #%d fft %d pitch %d, --threads %d, %s" % (n + 1, fft, pitch, t,
                                                                         output),
                        ["long"], (fft, pitch, overlap), t, output))
    return out


def stacks(pid):
    """The stacks of every thread of a process that does not answer."""
    if not shutil.which("gdb"):
        return "(no gdb for the stacks)"
    try:
        r = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt 20"],
                           capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        return "\n".join(line for line in r.stdout.decode("utf-8", "replace").splitlines()
                         if line.startswith(("#", "Thread")))
    except (subprocess.SubprocessError, OSError) as e:
        return "(no stacks: %s)" % e


def run(args, index, case, inputs):
    out = os.path.join(args.work, "out", "%d" % index)
    os.makedirs(out)
    fft, pitch, overlap = case.settings
    command = [args.kiv, "analyze", "-q", "--threads", str(case.threads), "--fft", str(fft),
               "--pitch-fft", str(pitch), "--overlap", str(overlap)]
    command += [os.path.join(inputs, s + ".wav") for s in case.inputs]
    table = None
    if case.output == "file":
        table = os.path.join(out, "t.csv")
        command += ["-o", table]
    elif case.output == "json":
        table = os.path.join(out, "t.json")
        command += ["-o", table, "--plot", os.path.join(out, "p.png")]
    elif case.output == "dir":
        command += ["-j", "2", "-d", out]
    else:
        command += ["-o", "-"]
    env = dict(os.environ, KIV_THREAD_DEADLINE=str(args.deadline))
    start = time.monotonic()
    p = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=env, start_new_session=True)
    try:
        stdout, stderr = p.communicate(timeout=args.timeout)
    except subprocess.TimeoutExpired:
        where = stacks(p.pid)
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return {"problems": ["no answer within %d s: the run hung\n%s" % (args.timeout, where)]}
    seconds = time.monotonic() - start
    err = stderr.decode("utf-8", "replace")
    problems = []
    if p.returncode != case.code:
        problems.append("exit code %d, expected %d" % (p.returncode, case.code))
    if case.warning and case.warning not in err:
        problems.append("no \"%s\" on stderr" % case.warning)
    result = b""
    try:
        if p.returncode != 0:
            if os.listdir(out):
                problems.append("files left after a failure: %s" % sorted(os.listdir(out)))
        elif case.output == "pipe":
            result = stdout
        elif case.output == "dir":
            result = b"".join(open(os.path.join(out, s + ".csv"), "rb").read()
                              for s in case.inputs)
        else:
            result = open(table, "rb").read()
            if case.output == "json" and \
                    open(os.path.join(out, "p.png"), "rb").read(8) != b"\x89PNG\r\n\x1a\n":
                problems.append("the picture is not a PNG")
    except OSError as e:
        problems.append("an output is missing: %s" % e)
    left = [n for n in os.listdir(out) if n.startswith(".kiv-")]
    if left:
        problems.append("temporary files left: %s" % left)
    return {"problems": problems, "result": result, "stderr": err, "seconds": seconds}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kiv", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("-j", type=int, default=os.cpu_count() or 2,
                        help="runs side by side (default: one per processor)")
    parser.add_argument("--long", type=int, default=12, help="runs on the long file")
    parser.add_argument("--long-seconds", type=float, default=20.0)
    parser.add_argument("--quick", action="store_true",
                        help="a few short runs (for the ThreadSanitizer build); the JSON runs "
                             "draw their pictures as in the full set")
    parser.add_argument("--timeout", type=int, default=120, help="seconds a run may take")
    parser.add_argument("--deadline", type=int, default=20, help="the program's KIV_THREAD_DEADLINE")
    args = parser.parse_args()
    args.kiv = os.path.abspath(args.kiv)
    shutil.rmtree(args.work, ignore_errors=True)
    inputs = os.path.join(args.work, "in")
    make_inputs(inputs, args.long_seconds if args.long else 0)
    all_cases = cases(args.quick, args.long)
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        results = list(pool.map(lambda ic: run(args, ic[0], ic[1], inputs),
                                enumerate(all_cases)))
    failed = 0
    for case, r in zip(all_cases, results):
        problems = list(r["problems"])
        ref = case.reference
        if ref is not None and "result" in r:
            rr = results[all_cases.index(ref)]
            if "result" in rr and not rr["problems"]:
                if r["result"] != rr["result"]:
                    problems.append("the table differs from that of --threads 1")
                if r["stderr"] != rr["stderr"]:
                    problems.append("the messages differ from those of --threads 1:\n%s" %
                                    r["stderr"].strip())
        if problems:
            failed += 1
            print("FAIL %s: %s" % (case.name, "; ".join(problems)))
            if r.get("stderr"):
                print("     stderr: %s" % r["stderr"].strip())
    longest = max(all_cases, key=lambda c: results[all_cases.index(c)].get("seconds", 0))
    print("%d runs in %.1f s (the longest %.1f s: %s), %d failed" % (
        len(all_cases), time.monotonic() - start,
        results[all_cases.index(longest)].get("seconds", 0), longest.name, failed))
    if failed == 0:
        shutil.rmtree(args.work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

"""Benchmark of the Python module and the Dask corpus runner.

1. kivdescriptors.analyze on a 60 s file against `kiv analyze` on the same
   file: the median wall time of several runs of each, in turn, and the
   cost of the binding as a share of kiv's time (kiv writes its CSV table
   to /dev/null; the module keeps the columns as arrays). Both whole
   processes (python3 importing the module and NumPy, against the kiv
   program) and the analyze call alone, timed inside one process.
2. kivdescriptors.corpus over 16 files of 60 s with a LocalCluster of 1, 2,
   4 and 8 worker processes (one thread each): the wall time of the run
   with the cluster already started, and the speed-up against one worker.
3. A corpus of 30 files of 60 s loaded back: corpus.load from the .npz
   tables and from kiv's CSV tables (pandas' round-trip parser), pandas'
   default read_csv (and the share of its cells that differ from the
   analysis), against analysing the files again, in this process and on
   the largest cluster of part 2.

Run after the build, with Debian's interpreter:

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py [--runs N] [--workers 1,2,4,8]

scripts/bench.sh runs it after its own figures.

Shared machines are noisy: read medians, and run it twice before believing
a difference of a few per cent.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[1]


def write_sound(path, seconds, sr=44100, seed=0):
    """A harmonic tone gliding over an octave, with a little noise, 16-bit."""
    rng = np.random.default_rng(seed)
    t = np.arange(int(seconds * sr)) / sr
    f0 = 220.0 * 2 ** (t / seconds)
    phase = 2 * np.pi * np.cumsum(f0) / sr
    x = sum(0.4 / h * np.sin(h * phase) for h in range(1, 9)) + 0.01 * rng.standard_normal(t.size)
    ints = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(ints.tobytes())


def resident_mib():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20


def wall(cmd, env=None):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def binding(kiv, sound, runs):
    import kivdescriptors
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    kiv_cmd = [str(kiv), "analyze", "-q", str(sound), "-o", "/dev/null"]
    py_cmd = [sys.executable, "-c",
              "import sys, kivdescriptors; kivdescriptors.analyze(sys.argv[1])", str(sound)]
    wall(kiv_cmd), wall(py_cmd, env)  # warm-up: the file and the plug-ins in the page cache
    kiv_times, py_times, call_times = [], [], []
    for _ in range(runs):
        kiv_times.append(wall(kiv_cmd))
        py_times.append(wall(py_cmd, env))
        start = time.perf_counter()
        kivdescriptors.analyze(str(sound))
        call_times.append(time.perf_counter() - start)
    rss = [resident_mib()]
    for _ in range(30):
        kivdescriptors.analyze(str(sound))
    rss.append(resident_mib())
    k, p, c = (statistics.median(v) for v in (kiv_times, py_times, call_times))
    print("60 s file, %d runs each, median wall time (min .. max):" % runs)
    for label, v in [("kiv analyze -o /dev/null", kiv_times),
                     ("python3 process: import + analyze", py_times),
                     ("analyze() call in a live process", call_times)]:
        print("  %-36s %6.3f s  (%.3f .. %.3f)" % (label, statistics.median(v), min(v), max(v)))
    print("  binding against kiv: whole process %+.1f %%, the call alone %+.1f %%"
          % (100 * (p / k - 1), 100 * (c / k - 1)))
    print("  resident memory of the live process: %.1f MiB, after 30 more calls %.1f MiB"
          % tuple(rss))


def corpus_speedup(files, workers_list, runs, out):
    import distributed
    from kivdescriptors import corpus
    print("corpus of %d files of 60 s, median wall time of %d runs, cluster already started:"
          % (len(files), runs))
    base = None
    for n in workers_list:
        with distributed.LocalCluster(n_workers=n, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster, \
                distributed.Client(cluster) as client:
            corpus.analyze(files[:n], out / "warm", client=client, progress=False)  # imports once
            times = []
            for _ in range(runs):
                start = time.perf_counter()
                summary = corpus.analyze(files, out / ("w%d" % n), client=client, progress=False)
                times.append(time.perf_counter() - start)
                assert summary.error.isna().all()
        t = statistics.median(times)
        base = base or t * n  # one worker's time (n × t when 1 is not measured)
        print("  %d worker%s  %6.2f s  speed-up %.2f  (%.2f per worker)"
              % (n, " " if n == 1 else "s", t, base / t, base / t / n))


def load_back(files, workers, runs, out):
    import distributed
    import pandas
    import kivdescriptors
    from kivdescriptors import corpus
    tables = out / "load"
    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        corpus.analyze(files, tables, client=client, format="npz,csv", progress=False)
        again = []
        for _ in range(runs):
            start = time.perf_counter()
            corpus.analyze(files, out / "again", client=client, progress=False)
            again.append(time.perf_counter() - start)
    csvs = sorted(tables.glob("*.csv"))

    def default_read_csv():
        return [pandas.read_csv(p) for p in csvs]

    def recompute():
        return pandas.concat([kivdescriptors.analyze(f).to_pandas(index=None) for f in files],
                             ignore_index=True)

    timed = {}
    for label, call in [("corpus.load, .npz tables", lambda: corpus.load(tables)),
                        ("corpus.load, CSV (round trip)", lambda: corpus.load(tables, format="csv")),
                        ("pandas.read_csv, default parser", default_read_csv),
                        ("analyze().to_pandas(), one process", recompute)]:
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            call()
            times.append(time.perf_counter() - start)
        timed[label] = statistics.median(times)
    timed["corpus.analyze, %d workers" % workers] = statistics.median(again)

    # The cells pandas' default parser reads otherwise than the analysis gave.
    npz = np.concatenate([np.load(p)["table"] for p in sorted(tables.glob("*.npz"))], axis=1)
    csv = np.concatenate([f.to_numpy(dtype=np.float64).T for f in default_read_csv()], axis=1)
    both = ~np.isnan(npz)
    cells = int(both.sum())
    off = int((npz[both].view(np.uint64) != csv[both].view(np.uint64)).sum())
    size = sum(os.path.getsize(f) for f in files)
    print("corpus of %d files of 60 s (%.0f MB of audio) loaded back, median of %d runs:"
          % (len(files), size / 1e6, runs))
    print("  tables: .npz %.0f MB, CSV %.0f MB" % (
        sum(p.stat().st_size for p in tables.glob("*.npz")) / 1e6,
        sum(p.stat().st_size for p in csvs) / 1e6))
    npz_time = timed["corpus.load, .npz tables"]
    for label, t in timed.items():
        print("  %-38s %7.2f s  (%.0f × the .npz load)" % (label, t, t / npz_time))
    print("  pandas' default parser: %d of %d cells (%.1f %%) differ from the analysis"
          % (off, cells, 100.0 * off / cells))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--workers", default="1,2,4,8")
    p.add_argument("--kiv", default=str(ROOT / "build" / "bin" / "kiv"))
    a = p.parse_args()
    workers = [int(w) for w in a.workers.split(",")]
    with tempfile.TemporaryDirectory() as d:
        d = pathlib.Path(d)
        write_sound(d / "sixty.wav", 60.0)
        binding(a.kiv, d / "sixty.wav", a.runs)
        files = []
        for i in range(16):
            files.append(str(d / ("f%02d.wav" % i)))
            write_sound(files[-1], 60.0, seed=i)
        corpus_speedup(files, workers, max(1, a.runs // 2), d)
        for i in range(16, 30):
            files.append(str(d / ("f%02d.wav" % i)))
            write_sound(files[-1], 60.0, seed=i)
        load_back(files, max(workers), max(1, a.runs // 2), d)


if __name__ == "__main__":
    main()

"""kivdescriptors.corpus: many sound files on a Dask cluster, one table each.

Every file is one task on a dask.distributed cluster; each task analyses its
file with kivdescriptors (the same analysis as ``kiv analyze``) and writes
its table into the output folder with kiv's own writer, under a temporary
name renamed when complete: a table is there whole or not at all, and is
byte for byte the one ``kiv analyze FILE -o TABLE`` writes. A failing file
is reported and the others go on.

On one machine (a LocalCluster of worker processes, one thread each, is
started and stopped for the run)::

    from kivdescriptors import corpus
    summary = corpus.analyze(["a.wav", "b.flac"], "tables", fft=2048)
    summary[summary.error.notna()]            # the files that failed

On a cluster, started the standard Dask way (``dask-scheduler`` on one
machine, ``dask-worker tcp://HOST:8786 --nthreads 1`` on each machine, with
PYTHONPATH pointing at the build's python folder and the files and the
output folder at the same paths everywhere)::

    python3 -m kivdescriptors.corpus --scheduler tcp://HOST:8786 -o tables/ *.wav

or ``corpus.analyze(files, "tables", client=distributed.Client("tcp://HOST:8786"))``.

Each worker process runs one analysis at a time (the stand-in host is one
per process): give the workers one thread each; more processes, not more
threads, make a run faster.
"""

import argparse
import os
import sys
import time

__all__ = ["analyze", "main"]

_SUMMARY_COLUMNS = ["file", "table", "frames", "seconds", "error", "skipped"]


def _task(file, table, format, settings):
    """One file: its table written whole or not at all; a small record."""
    import kivdescriptors
    start = time.perf_counter()
    try:
        done = kivdescriptors.write_table(file, table, format=format, force=True, **settings)
        frames, error = done["frames"], None
    except Exception as e:  # every failure is reported, none stops the run
        frames, error = 0, "%s: %s" % (type(e).__name__, e)
    return {"file": file, "table": table, "frames": frames,
            "seconds": time.perf_counter() - start, "error": error, "skipped": False}


def _summary(records):
    try:
        import pandas
    except ImportError:
        return records
    return pandas.DataFrame(records, columns=_SUMMARY_COLUMNS)


def _table_paths(files, out_dir, format):
    tables, seen = [], {}
    for f in files:
        stem = os.path.splitext(os.path.basename(os.fspath(f)))[0] or os.path.basename(f)
        table = os.path.join(out_dir, stem + "." + format)
        if table in seen:
            raise ValueError("%s would be written twice (%s and %s): give the inputs different "
                             "names" % (table, seen[table], f))
        seen[table] = f
        tables.append(table)
    return tables


def analyze(files, out_dir, *, client=None, format="csv", skip_existing=False, workers=None,
            **settings):
    """Analyses every file into out_dir/<name>.<format>, one Dask task each.

    files          paths of sound files (any format libsndfile reads); they
                   must be readable by the workers at the same paths
    out_dir        the folder of the tables, made if missing
    client         a dask.distributed Client; None starts a LocalCluster of
                   worker processes with one thread each on this machine
                   (workers of them, default one per core but no more than
                   files), and closes it at the end
    format         "csv" or "json", as kiv analyze writes them
    skip_existing  leave a file whose table is already there (a run that
                   was stopped goes on where it was); otherwise existing
                   tables are replaced
    settings       those of kivdescriptors.analyze (fft, pitch_fft, overlap,
                   window, input, channel, objects, spectrum, package)

    Never stops at a failing file. Returns the summary, one row per file in
    the order given: file, table, frames, seconds (the task's own time),
    error (None, or the exception's type and kiv's message) and skipped; a
    pandas DataFrame when pandas is installed, else a list of dicts.
    """
    if format not in ("csv", "json"):
        raise ValueError("--format %s: use csv or json" % format)
    unknown = set(settings) - {"fft", "pitch_fft", "overlap", "window", "input", "channel",
                               "objects", "spectrum", "package"}
    if unknown:
        raise TypeError("unknown settings: %s" % ", ".join(sorted(unknown)))
    files = [os.fspath(f) for f in files]
    out_dir = os.fspath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    tables = _table_paths(files, out_dir, format)

    records = [None] * len(files)
    todo = []
    for i, (f, t) in enumerate(zip(files, tables)):
        if skip_existing and os.path.exists(t):
            records[i] = {"file": f, "table": t, "frames": None, "seconds": 0.0, "error": None,
                          "skipped": True}
        else:
            todo.append(i)
    if todo:
        _run(files, tables, todo, records, client, format, settings, workers)
    return _summary(records)


def _run(files, tables, todo, records, client, format, settings, workers):
    import distributed
    own = None
    if client is None:
        n = workers or min(len(todo), os.cpu_count() or 1)
        cluster = distributed.LocalCluster(n_workers=max(1, n), threads_per_worker=1,
                                           processes=True, dashboard_address=None)
        own = (cluster, distributed.Client(cluster))
        client = own[1]
    try:
        futures = {}
        for i in todo:
            fut = client.submit(_task, files[i], tables[i], format, settings, pure=False,
                                key="kiv-%d-%s" % (i, os.path.basename(files[i])))
            futures[fut] = i
        for fut in distributed.as_completed(list(futures)):
            i = futures[fut]
            try:
                records[i] = fut.result()
            except Exception as e:  # a worker that died, a task that was lost
                records[i] = {"file": files[i], "table": tables[i], "frames": 0, "seconds": 0.0,
                              "error": "%s: %s" % (type(e).__name__, e), "skipped": False}
    finally:
        if own:
            own[1].close()
            own[0].close()


def main(argv=None):
    """The command line: python3 -m kivdescriptors.corpus [options] FILE..."""
    p = argparse.ArgumentParser(
        prog="python3 -m kivdescriptors.corpus",
        description="Analyse many sound files on a Dask cluster, one kiv table each.",
        epilog="Without --scheduler a cluster of worker processes is started on this machine. "
               "Exit code 0 when every file was analysed, 1 when one failed.")
    p.add_argument("files", nargs="+", help="sound files")
    p.add_argument("-o", "--out-dir", required=True, help="folder of the tables")
    p.add_argument("--scheduler", help="address of a running Dask scheduler, tcp://HOST:8786")
    p.add_argument("--workers", type=int, help="worker processes of the local cluster")
    p.add_argument("--format", default="csv", choices=["csv", "json"])
    p.add_argument("--skip-existing", action="store_true",
                   help="leave the files whose table is there already")
    p.add_argument("--fft", type=int, default=1024)
    p.add_argument("--pitch-fft", type=int, default=4096)
    p.add_argument("--overlap", type=int, default=4)
    p.add_argument("--window", default="hann")
    p.add_argument("--input", default="reim")
    p.add_argument("--channel", type=int)
    p.add_argument("--spectrum", action="store_true")
    p.add_argument("--package", help="package folder of the plug-ins on the workers")
    a = p.parse_args(argv)

    client = None
    if a.scheduler:
        import distributed
        client = distributed.Client(a.scheduler)
    try:
        summary = analyze(a.files, a.out_dir, client=client, format=a.format,
                          skip_existing=a.skip_existing, workers=a.workers, fft=a.fft,
                          pitch_fft=a.pitch_fft, overlap=a.overlap, window=a.window,
                          input=a.input, channel=a.channel, spectrum=a.spectrum,
                          package=a.package)
    finally:
        if client is not None:
            client.close()
    rows = summary.to_dict("records") if hasattr(summary, "to_dict") else summary
    failed = 0
    for r in rows:
        if r["skipped"]:
            print("%s: skipped, %s is there" % (r["file"], r["table"]))
        elif r["error"]:
            failed += 1
            print("%s: %s" % (r["file"], r["error"]), file=sys.stderr)
        else:
            print("%s: %d frames in %.2f s -> %s" % (r["file"], r["frames"], r["seconds"],
                                                     r["table"]))
    if failed:
        print("%d of %d files failed" % (failed, len(rows)), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

"""kivdescriptors.corpus: many sound files on a Dask cluster, one table each,
and the tables loaded back as one DataFrame.

Every file is one task on a dask.distributed cluster; each task analyses its
file with kivdescriptors (the same analysis as ``kiv analyze``) and writes
its tables into the output folder under temporary names renamed when
complete: a table is there whole or not at all. A failing file is reported
and the others go on.

Tables: ``.npz`` (the default: NumPy's own format, read back exactly and
fast), ``.csv`` and ``.json`` (byte for byte what ``kiv analyze FILE -o
TABLE`` writes); format="npz,csv" writes two of them from one analysis. An
``.npz`` table holds "columns" (the column names), "table" (float64,
columns × frames, NaN for an empty cell) and "metadata" (the JSON table's
metadata, as text): ``numpy.load(path)["table"]``.

The output folder mirrors the inputs' folders below their common folder
(or root=): spk1/001.wav and spk2/001.wav give OUT/spk1/001.npz and
OUT/spk2/001.npz. OUT/manifest.json holds the settings and, per table, its
source's path, size and modification time, its frames and warnings. A
folder keeps one set of settings: a run with others is refused before any
task unless force=True, which recomputes its tables and removes those it
does not make again. skip_existing=True leaves the tables the manifest
lists for the same source (same size and modification time) when they
are whole (the size and checksum the manifest gives), so that a stopped
run goes on where it was. A table being written has no name where the file
system allows it; elsewhere the temporary files a killed task left are
removed when the next run starts. An input is never written over: a run
whose tables would replace one of its inputs is refused.

On one machine (a LocalCluster of worker processes, one thread each, is
started and stopped for the run). A script must start the run under
``if __name__ == "__main__":``, since every worker process imports the
script again (and so must be a file: a script read from standard input is
refused, with what to do)::

    from kivdescriptors import corpus

    if __name__ == "__main__":
        summary = corpus.analyze(["a.wav", "b.flac"], "tables", fft=2048)
        # or corpus.analyze("sounds", "tables", recursive=True): a folder
        print(summary[summary.error.notna()])     # the files that failed
        df = corpus.load("tables")                  # one DataFrame, a "file" column

On a cluster, started the standard Dask way (``dask scheduler`` on one
machine, ``dask worker tcp://HOST:8786 --nthreads 1`` on each machine, with
kivdescriptors installed and the files and the output folder at the same
paths everywhere; relative paths are made absolute here first)::

    python3 -m kivdescriptors.corpus --scheduler tcp://HOST:8786 -o tables/ *.wav
    python3 -m kivdescriptors.corpus -r -o tables/ sounds/   # a folder and its subfolders

or ``corpus.analyze(files, "tables", client=distributed.Client("tcp://HOST:8786"))``.

Each worker process runs one analysis at a time (the stand-in host is one
per process): give the workers one thread each; more processes, not more
threads, make a run faster. Each analysis takes its share of the
processors for its own threads: on a LocalCluster, the processors this
process may use divided among the workers; on a cluster of your own, give
``threads=`` (the processors of a machine divided among its workers).
"""

from __future__ import annotations

import argparse
import ast
import contextlib
import errno
import fcntl
import json
import logging
import multiprocessing
import os
import re
import stat
import struct
import sys
import tempfile
import time
import uuid
import warnings
import zipfile
import zlib
from typing import TYPE_CHECKING, Any, Iterable, Optional, Sequence, Union

import numpy as np

if TYPE_CHECKING:
    import pandas

__all__ = ["analyze", "load", "main", "MANIFEST", "FORMATS"]

MANIFEST = "manifest.json"
FORMATS = ("npz", "csv", "json")

_log = logging.getLogger("kivdescriptors")

_SUMMARY_COLUMNS = ["file", "table", "frames", "seconds", "error", "skipped", "warnings"]
# The settings of kivdescriptors.analyze with their defaults.
_DEFAULTS = {"fft": 1024, "pitch_fft": 4096, "overlap": 4, "window": "hann", "input": "reim",
             "channel": None, "objects": None, "spectrum": False, "package": None,
             "threads": None}
# What makes two tables of one file differ: every setting but the package.
_TABLE_SETTINGS = ("fft", "pitch_fft", "overlap", "window", "input", "channel", "objects",
                   "spectrum")
# The temporary names of the module's writers, kiv's (.kiv-py-XXXXXX) and
# this file's (.kiv-py-XXXXXXXX), where the file system cannot make a file
# without a name; other writers' (kiv analyze: .kiv-XXXXXX) are not ours.
_PREFIX = ".kiv-py-"
_TEMPORARY = re.compile(r"^\.kiv-py-[A-Za-z0-9_]{6,8}$")
# A temporary file of ours is a stopped task's when it was last written this
# long before the run took the folder's lock (a task that is still writing,
# of a run whose client went away, writes more often).
_STALE = 10.0
_LOCK = ".kiv.lock"
# The manifest is written at most this often while tasks finish, and at the end.
_MANIFEST_INTERVAL = 2.0

PathLike = Union[str, "os.PathLike[str]"]


def _formats(format: Union[str, Sequence[str]]) -> list[str]:
    names = format.split(",") if isinstance(format, str) else list(format)
    names = [n.strip() for n in names]
    if not names or any(n not in FORMATS for n in names) or len(set(names)) != len(names):
        raise ValueError("format=%r: use npz, csv or json, or several of them (\"npz,csv\")"
                         % (format,))
    return names


def _options(settings: dict[str, Any]) -> dict[str, Any]:
    """The settings with their defaults, checked as kivdescriptors.analyze
    checks them (TypeError, ValueError), in the form a task and the
    manifest take: objects as [[box, [messages]]] (None: the default set),
    the package as given."""
    import kivdescriptors as kd
    if "n_fft" in settings or "hop_length" in settings:  # librosa's names
        settings = dict(settings)
        settings["fft"], settings["overlap"] = kd._librosa_names(
            settings.pop("fft", None), settings.pop("overlap", None), settings.pop("n_fft", None),
            settings.pop("hop_length", None))
    unknown = set(settings) - set(_DEFAULTS)
    if unknown:
        raise TypeError("unknown settings: %s" % ", ".join(sorted(unknown)))
    options = dict(_DEFAULTS, **settings)
    checked = kd._settings(**options)
    for name in ("fft", "pitch_fft", "overlap", "window", "input", "channel", "spectrum",
                 "threads"):
        options[name] = checked[name]
    options["objects"] = [[box, list(messages)] for box, messages in checked["objects"]] or None
    options["package"] = None if options["package"] is None else os.fspath(options["package"])
    return options


def _check(options: dict[str, Any]) -> None:
    """Settings, package and objects checked here, once, as an analysis
    checks them before it reads a sound."""
    import kivdescriptors as kd
    for note in kd._call(kd._core.check, kd._settings(**options)):
        _log.warning("%s", kd._python_words(note))


_GUARD = ("kivdescriptors.corpus.analyze was called from %s: every worker process of the "
          "local cluster imports the main script again and would start the run anew, without "
          "end; start it under if __name__ == \"__main__\":")


_STDIN = ("kivdescriptors.corpus.analyze was called from a script read from standard input "
          "(%s): the worker processes of the local cluster start by reading the main script "
          "again, which they cannot, and would wait without end. Save the script to a file and "
          "run python3 FILE.py (the run under if __name__ == \"__main__\":), use python3 -m "
          "kivdescriptors.corpus, or give client= a cluster started apart")


def _unguarded_call() -> Optional[str]:
    """The line of the main script, if any, from which this run was started
    outside an "if __name__ == ..." block: the worker processes, started
    the way Dask starts them, import the script again and run that line."""
    main = sys.modules.get("__main__")
    path = getattr(main, "__file__", None)
    if path and path.startswith("<") and path.endswith(">"):
        # python3 - <<EOF: the worker processes look for the script under
        # the name "<stdin>" and start again and again, for ever.
        raise RuntimeError(_STDIN % path)
    if not path or not path.endswith(".py"):
        return None
    frame = sys._getframe(1)
    line = None
    while frame is not None:
        if frame.f_code.co_name == "<module>" and frame.f_globals is vars(main):
            line = frame.f_lineno
        frame = frame.f_back
    if line is None:
        return None
    try:
        with open(path, encoding="utf-8") as f:
            tree = ast.parse(f.read(), path)
    except (OSError, SyntaxError, ValueError):
        return None
    for statement in tree.body:
        if statement.lineno <= line <= (statement.end_lineno or statement.lineno):
            guarded = isinstance(statement, ast.If) and any(
                isinstance(n, ast.Name) and n.id == "__name__" for n in ast.walk(statement.test))
            return None if guarded else "%s, line %d" % (path, line)
    return None


def _inputs(files: Any, recursive: bool) -> tuple[list[str], list[str]]:
    """The absolute paths of the files given, each folder as its sound
    files; and, when a folder was given, the folders of the names (each
    folder, and each file's own)."""
    import kivdescriptors as kd
    if isinstance(files, (str, bytes, os.PathLike)):
        one = os.fsdecode(os.fspath(files))
        if not os.path.isdir(one):
            raise TypeError("files=%r is one path and no folder: give a list of files ([%r]) or "
                            "a folder" % (one, one))
        files = [one]
    paths, anchors, folders = [], [], False
    for f in files:
        path = os.path.abspath(os.fsdecode(os.fspath(f)))
        if os.path.isdir(path):
            paths.extend(p for p, _ in kd._call(kd._core.sound_files, path, bool(recursive)))
            anchors.append(path)
            folders = True
        else:
            paths.append(path)
            anchors.append(os.path.dirname(path))
    return paths, anchors if folders else []


def _names(files: Sequence[str], root: Optional[str], formats: Sequence[str]) -> list[str]:
    """The name of each file's tables below the output folder: its path
    below root (default: the files' common folder), without its
    extension, with "/" between folders."""
    if not files:
        return []
    if root is None:
        root = os.path.commonpath([os.path.dirname(f) for f in files])
    names, seen = [], {}
    for f in files:
        relative = os.path.relpath(f, root)
        if relative == os.pardir or relative.startswith(os.pardir + os.sep):
            raise ValueError("%s is not inside root=%s" % (f, root))
        name = os.path.splitext(relative)[0].replace(os.sep, "/")
        if name in seen:
            if seen[name] == f:
                raise ValueError("%s is given twice" % f)
            raise ValueError("%s and %s would both be written as %s.%s: give only one of them"
                             % (seen[name], f, name, formats[0]))
        if name == os.path.splitext(MANIFEST)[0] and "json" in formats:
            raise ValueError("%s would be written over the folder's %s" % (f, MANIFEST))
        seen[name] = f
        names.append(name)
    return names


def _open_nameless(folder: str) -> Optional[int]:
    """A file with no name in the folder (O_TMPFILE), which vanishes with
    the process however it ends; None where the file system or the system
    cannot make one, or link it in through /proc."""
    try:
        fd = os.open(folder, os.O_TMPFILE | os.O_WRONLY | os.O_CLOEXEC, 0o666)
    except (AttributeError, OSError):
        return None
    if not os.path.exists("/proc/self/fd/%d" % fd):
        os.close(fd)
        return None
    return fd


def _replace_atomically(path: str, write: Any) -> None:
    """Writes a file through write(f), then puts it in place: the file is
    there whole or not at all. Written without a name where the file system
    can (then linked under a temporary name and renamed onto the path), else
    under a temporary name in its folder."""
    folder = os.path.dirname(path)
    fd = _open_nameless(folder)
    if fd is not None:
        with os.fdopen(fd, "wb") as f:
            write(f)
            f.flush()
            # link() itself would not follow /proc's link to the file;
            # linkat() does, and os.link calls it when given a folder.
            where = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
            try:
                while True:
                    temporary = _PREFIX + os.urandom(4).hex()
                    try:
                        os.link("/proc/self/fd/%d" % f.fileno(), temporary, dst_dir_fd=where,
                                follow_symlinks=True)
                        break
                    except FileExistsError:
                        continue
                try:
                    os.replace(temporary, os.path.basename(path), src_dir_fd=where,
                               dst_dir_fd=where)
                except BaseException:
                    with contextlib.suppress(OSError):
                        os.unlink(temporary, dir_fd=where)
                    raise
            finally:
                os.close(where)
        return
    fd, temporary = tempfile.mkstemp(prefix=_PREFIX, dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            write(f)
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(temporary, 0o666 & ~mask)
        os.replace(temporary, path)
    except BaseException:
        with contextlib.suppress(OSError):
            os.unlink(temporary)
        raise


def _write_npz(path: str, columns: Sequence[str], table: np.ndarray, metadata: str) -> None:
    _replace_atomically(path, lambda f: np.savez(
        f, columns=np.array(columns, dtype=str), table=table, metadata=np.array(metadata)))


def _task(file: str, tables: dict[str, str], options: dict[str, Any]) -> dict[str, Any]:
    """One file: its tables (format: path) written whole or not at all; a
    small record for the summary and the manifest."""
    import kivdescriptors as kd
    start = time.perf_counter()
    record: dict[str, Any] = {"file": file, "frames": 0, "error": None, "warnings": []}
    try:
        status = os.stat(file)
        record["size"], record["mtime_ns"] = status.st_size, status.st_mtime_ns
        settings = kd._settings(**options)
        for path in tables.values():
            os.makedirs(os.path.dirname(path), exist_ok=True)
        kiv_formats = [f for f in tables if f != "npz"]
        remarks = []
        if "npz" in tables:
            # One analysis gives the values and, beside them, kiv's first table.
            first = kiv_formats.pop(0) if kiv_formats else None
            out = kd._run(file, None, None, settings, tables.get(first), first or "", True, True)
            _write_npz(tables["npz"], out["columns"], out["table"], out["metadata"])
            record["frames"] = out["frames"]
            remarks = out["remarks"]
        for f in kiv_formats:
            out = kd._run(file, None, None, settings, tables[f], f, True, False)
            record["frames"] = out["frames"]
            remarks = out["remarks"]
        record["warnings"] = [kd._python_words(r) for r in remarks]
        record["checks"] = {}
        for f, path in tables.items():
            size, crc = _crc32(path)
            record["checks"][f] = {"size": size, "crc32": crc}
    except Exception as e:  # every failure is reported, none stops the run
        record["error"] = "%s: %s" % (type(e).__name__, e)
    record["seconds"] = time.perf_counter() - start
    return record


class _Folder:
    """The output folder during a run: its lock (one run at a time), its
    manifest, and the temporary files a stopped run left."""

    def __init__(self, path: str) -> None:
        self.path = path
        self.locked = False
        self._lock: Optional[int] = None
        self._written = 0.0

    def __enter__(self) -> _Folder:
        os.makedirs(self.path, exist_ok=True)
        self._lock = os.open(os.path.join(self.path, _LOCK), os.O_WRONLY | os.O_CREAT, 0o666)
        try:
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            self.locked = True
            # The lock's time is when this run took the folder, on the file
            # system's own clock.
            os.utime(self._lock)
        except OSError as e:
            if e.errno in (errno.EWOULDBLOCK, errno.EAGAIN):
                os.close(self._lock)
                raise OSError(e.errno, "%s: another run is writing into this folder" % self.path)
            # A file system without locks: the run goes on, leaving any
            # temporary file alone (it may be another run's).
        return self

    def __exit__(self, *exc: Any) -> None:
        if self._lock is not None:
            os.close(self._lock)

    def sweep(self) -> int:
        """Removes the temporary files that stopped tasks of the runner left:
        only names of the module's own writers, last written well before
        this run took the lock, and only while the folder is locked. Any
        other writer's temporary file is left alone."""
        if not self.locked or self._lock is None:
            return 0
        before = os.fstat(self._lock).st_mtime - _STALE
        removed = 0
        for folder, _, names in os.walk(self.path):
            for name in names:
                if not _TEMPORARY.match(name):
                    continue
                path = os.path.join(folder, name)
                try:
                    status = os.lstat(path)
                except OSError:
                    continue
                if stat.S_ISREG(status.st_mode) and status.st_mtime < before:
                    with contextlib.suppress(FileNotFoundError):
                        os.unlink(path)
                        removed += 1
        return removed

    def read_manifest(self) -> Optional[dict[str, Any]]:
        return _read_manifest(self.path)

    def write_manifest(self, manifest: dict[str, Any], now: bool = True) -> None:
        if not now and time.monotonic() - self._written < _MANIFEST_INTERVAL:
            return
        try:
            text = json.dumps(manifest, indent=1, ensure_ascii=False).encode("utf-8")
        except UnicodeEncodeError:  # a name that is not UTF-8: its bytes as escapes
            text = json.dumps(manifest, indent=1).encode("ascii")
        _replace_atomically(os.path.join(self.path, MANIFEST), lambda f: f.write(text))
        self._written = time.monotonic()


def _read_manifest(folder: str) -> Optional[dict[str, Any]]:
    path = os.path.join(folder, MANIFEST)
    try:
        with open(path, encoding="utf-8") as f:
            manifest = json.load(f)
    except FileNotFoundError:
        return None
    except (OSError, ValueError, RecursionError) as e:
        why = "nested too deep" if isinstance(e, RecursionError) else e
        raise ValueError("%s cannot be read (%s): remove it to start the folder anew"
                         % (path, why)) from None
    _check_manifest(path, manifest)
    return manifest


def _count(value: Any) -> bool:
    return isinstance(value, int) and not isinstance(value, bool) and value >= 0


def _check_manifest(path: str, manifest: Any) -> None:
    """A manifest as the runner writes it, or ValueError naming the file and
    the key that is not."""
    def bad(key: str, problem: str) -> None:
        raise ValueError("%s is not a manifest of kivdescriptors.corpus (%s: %s)"
                         % (path, key, problem))

    if not isinstance(manifest, dict):
        bad("the file", "not an object")
    if not isinstance(manifest.get("files"), dict):
        bad("files", "not an object of tables by name")
    if not isinstance(manifest.get("settings", {}), dict):
        bad("settings", "not an object")
    for name, entry in manifest["files"].items():
        key = "files[%s]" % json.dumps(name)
        if not isinstance(entry, dict):
            bad(key, "not an object")
        if not isinstance(entry.get("source"), str):
            bad(key + ".source", "not the path of a sound file")
        tables = entry.get("tables")
        if not isinstance(tables, dict) or not all(
                f in FORMATS and isinstance(t, str) for f, t in tables.items()):
            bad(key + ".tables", "not an object of formats (%s) and file names"
                % ", ".join(FORMATS))
        if not _count(entry.get("frames")):
            bad(key + ".frames", "not a number of frames")
        for field in ("size", "mtime_ns"):
            if field in entry and not isinstance(entry[field], int):
                bad("%s.%s" % (key, field), "not an integer")
        warnings = entry.get("warnings", [])
        if not isinstance(warnings, list) or not all(isinstance(w, str) for w in warnings):
            bad(key + ".warnings", "not a list of lines")
        checks = entry.get("checks", {})
        if not isinstance(checks, dict) or not all(
                f in tables and isinstance(c, dict) and _count(c.get("size"))
                and _count(c.get("crc32")) for f, c in checks.items()):
            bad(key + ".checks", "not an object of sizes and checksums of its tables")


def _plain(name: str) -> bool:
    """Whether a name from a manifest stays inside its folder as written:
    relative, with no "." or ".." among its parts."""
    parts = name.split("/")
    return (not os.path.isabs(name) and "\0" not in name
            and all(p and p not in (os.curdir, os.pardir) and os.sep not in p for p in parts))


def _table_path(folder: str, name: str, entry: dict[str, Any], format: str) -> str:
    """The path of an entry's table in a format; ValueError for a table the
    manifest places outside its folder."""
    table = entry["tables"][format]
    if not _plain(table):
        raise ValueError("%s: files[%s].tables.%s is %s, outside the folder"
                         % (os.path.join(folder, MANIFEST), json.dumps(name), format,
                            json.dumps(table)))
    return os.path.join(folder, table)


def _crc32(path: str) -> tuple[int, int]:
    """The size of a file and the CRC-32 of its bytes."""
    crc, size = 0, 0
    with open(path, "rb", buffering=0) as f:
        buffer = bytearray(1 << 20)
        view = memoryview(buffer)
        while True:
            n = f.readinto(buffer)
            if not n:
                return size, crc
            crc = zlib.crc32(view[:n], crc)
            size += n


def _differences(there: dict[str, Any], here: dict[str, Any]) -> str:
    return ", ".join("%s=%s there, %s now" % (k, json.dumps(there.get(k)), json.dumps(here.get(k)))
                     for k in _TABLE_SETTINGS if there.get(k) != here.get(k))


def _still_there(entry: dict[str, Any], name: str, file: str, folder: str,
                 formats: Sequence[str]) -> bool:
    """Whether a manifest entry's tables in these formats were made from the
    file as it is now and are there whole: the size and the checksum the
    manifest gives for each."""
    try:
        status = os.stat(file)
    except OSError:
        return False
    if not (entry["source"] == file and entry.get("size") == status.st_size
            and entry.get("mtime_ns") == status.st_mtime_ns):
        return False
    checks = entry.get("checks", {})
    for f in formats:
        if f not in entry["tables"] or f not in checks or entry["tables"][f] != name + "." + f:
            return False
        try:
            got = _crc32(os.path.join(folder, entry["tables"][f]))
        except OSError:
            return False
        if got != (checks[f]["size"], checks[f]["crc32"]):
            return False
    return True


def _in_notebook() -> bool:
    ipython = sys.modules.get("IPython")
    shell = ipython.get_ipython() if ipython is not None else None
    return type(shell).__name__ == "ZMQInteractiveShell"


def _progress_bar(total: int, progress: Optional[bool]) -> Any:
    """A tqdm bar over the files (python3-tqdm): by default on a terminal
    and in a notebook; None when there is none to show."""
    notebook = _in_notebook()
    if progress is None:
        progress = notebook or sys.stderr.isatty()
    if not progress or total == 0:
        return None
    try:
        if notebook:
            from tqdm.auto import tqdm
        else:
            from tqdm import tqdm
    except ImportError:
        return None
    return tqdm(total=total, unit="file", desc="kiv", file=None if notebook else sys.stderr)


def analyze(files: Union[PathLike, Iterable[PathLike]], out_dir: PathLike, *, client: Any = None,
            format: Union[str, Sequence[str]] = "npz", skip_existing: bool = False,
            force: bool = False, workers: Optional[int] = None, root: Optional[PathLike] = None,
            progress: Optional[bool] = None, recursive: bool = False, **settings: Any) -> Any:
    """Analyses every file into out_dir, one Dask task each.

    files          paths of sound files (any format libsndfile reads), or
                   of folders, or one folder: a folder stands for its sound
                   files as kiv analyze takes them (the extensions
                   libsndfile reads, hidden files left out, in the order of
                   their names), with those of its subfolders when
                   recursive=True. One path that is no folder is refused
                   (give a list). They must be readable by the workers at
                   the same paths, made absolute here
    out_dir        the folder of the tables, made if missing; its tables
                   are named as the files below root, with the format's
                   extension
    client         a dask.distributed Client; None starts a LocalCluster of
                   worker processes with one thread each on this machine
                   (workers of them, default one per core but no more than
                   files), and closes it at the end
    format         "npz", "csv" or "json", or several ("npz,csv" or a list)
    skip_existing  leave a file whose tables the manifest lists, made from
                   the file as it is now (same size and modification time)
    force          a folder whose manifest has other settings is refused
                   before any task; force makes these settings the folder's:
                   the files given are analysed again, and the tables of
                   other files made with the old settings are removed
    root           the folder the output names start from (default: the
                   files' common folder)
    progress       a progress bar (tqdm); default on a terminal and in a
                   notebook
    settings       those of kivdescriptors.analyze (fft, pitch_fft, overlap,
                   window, input, channel, objects, spectrum, package,
                   threads; on a LocalCluster threads defaults to each
                   worker's share of the processors)

    Everything that can be checked before the tasks is checked before any
    is sent: settings (a TypeError or ValueError, in the words of
    kivdescriptors.analyze), names that would collide, the manifest's
    settings. Then the run never stops at a failing file. Returns the
    summary, one row per file in the order given: file, table (its first
    format's path), frames, seconds (the task's own time), error (None, or
    the exception's type and message), skipped and warnings (the lines kiv
    would print); a pandas DataFrame when pandas is installed, else a list
    of dicts.
    """
    if getattr(multiprocessing.current_process(), "_inheriting", False):
        raise RuntimeError(_GUARD % "a worker process that was starting")
    formats = _formats(format)
    options = _options(settings)
    files, anchors = _inputs(files, recursive)
    out_dir = os.path.abspath(os.fspath(out_dir))
    if root is None and anchors:
        # The names start from the folders given, as those of kiv analyze.
        root = os.path.commonpath(anchors)
    names = _names(files, None if root is None else os.path.abspath(os.fspath(root)), formats)
    _check(options)
    if client is None:
        where = _unguarded_call()
        if where:
            raise RuntimeError(_GUARD % where)
    wanted = {k: options[k] for k in _TABLE_SETTINGS}
    tables = [{f: os.path.join(out_dir, name + "." + f) for f in formats} for name in names]
    inputs = {}
    for f in files:
        identity = _identity(f)
        if identity is not None:
            inputs[identity] = f
    for f, written in zip(files, tables):
        for path in list(written.values()) + [os.path.join(out_dir, MANIFEST)]:
            replaced = inputs.get(_identity(path))
            if replaced is not None:
                raise ValueError("%s is an input of the run: the table of %s would replace it; "
                                 "give another folder" % (_shown(replaced), _shown(f)))

    with _Folder(out_dir) as folder:
        removed = folder.sweep()
        if removed:
            _log.warning("%s: removed %d temporary file%s a stopped run left", out_dir, removed,
                         "" if removed == 1 else "s")
        manifest = folder.read_manifest()
        if manifest is not None and manifest.get("settings") != wanted:
            if not force:
                raise ValueError(
                    "%s holds tables made with other settings (%s): give another folder, or "
                    "force=True (--force) to make these the folder's" % (
                        out_dir, _differences(manifest.get("settings") or {}, wanted)))
            _drop_others(out_dir, manifest, set(names), inputs)
            manifest = None
        if manifest is None:
            manifest = {"kivdescriptors": "corpus manifest", "version": _version(),
                        "settings": wanted, "files": {}}
        manifest["version"] = _version()

        records: list[Optional[dict[str, Any]]] = [None] * len(files)
        todo = []
        for i, (f, name) in enumerate(zip(files, names)):
            entry = manifest["files"].get(name)
            if skip_existing and entry and _still_there(entry, name, f, out_dir, formats):
                records[i] = {"file": f, "table": os.path.join(out_dir, entry["tables"][formats[0]]),
                              "frames": entry.get("frames"), "seconds": 0.0, "error": None,
                              "skipped": True, "warnings": list(entry.get("warnings", []))}
            else:
                todo.append(i)
        try:
            if todo:
                _run(files, names, tables, todo, records, manifest, folder, client, options,
                     workers, progress)
        finally:
            folder.write_manifest(manifest)
    return _summary(records)


def _drop_others(out_dir: str, manifest: dict[str, Any], kept: set[str],
                 inputs: dict[tuple[int, int], str]) -> None:
    """Removes the tables made with the folder's old settings that this run
    does not make again: only names the runner itself writes (NAME.FORMAT
    for the entry NAME) that lie inside the folder once links are followed,
    never an input of the run. Anything else the manifest names is left."""
    dropped, left = 0, []
    inside = os.path.realpath(out_dir)
    for name, entry in manifest["files"].items():
        if name in kept:
            continue
        for f, table in entry["tables"].items():
            path = os.path.join(out_dir, table)
            where = os.path.realpath(os.path.dirname(path))
            if (table != name + "." + f or not _plain(table)
                    or not (where + os.sep).startswith(inside + os.sep)
                    or _identity(path) in inputs):
                left.append(table)
                continue
            with contextlib.suppress(FileNotFoundError):
                os.unlink(path)
        dropped += 1
    if dropped:
        _log.warning("%s: removed the tables of %d file%s made with the old settings", out_dir,
                     dropped, "" if dropped == 1 else "s")
    if left:
        _log.warning("%s: left %s alone: the manifest names %s no table of the runner's in "
                     "this folder", out_dir, ", ".join(map(_shown, left)),
                     "it" if len(left) == 1 else "them")


def _identity(path: str) -> Optional[tuple[int, int]]:
    """The device and inode of the file a path leads to, links followed;
    None when there is none."""
    try:
        status = os.stat(path)
    except (OSError, ValueError):
        return None
    return status.st_dev, status.st_ino


def _shown(text: str) -> str:
    """A path for messages, bytes that are not UTF-8 shown as escapes."""
    return os.fsencode(text).decode("utf-8", "backslashreplace")


def _version() -> str:
    import kivdescriptors as kd
    return kd.__version__


def _run(files: list[str], names: list[str], tables: list[dict[str, str]], todo: list[int],
         records: list[Optional[dict[str, Any]]], manifest: dict[str, Any], folder: _Folder,
         client: Any, options: dict[str, Any], workers: Optional[int],
         progress: Optional[bool]) -> None:
    import distributed
    own = None
    if client is None:
        processors = len(os.sched_getaffinity(0))
        n = max(1, workers or min(len(todo), processors))
        if options.get("threads") is None:
            options = dict(options, threads=max(1, processors // n))
        cluster = distributed.LocalCluster(n_workers=n, threads_per_worker=1,
                                           processes=True, dashboard_address=None)
        own = (cluster, distributed.Client(cluster))
        client = own[1]
    bar = _progress_bar(len(todo), progress)
    # Keys of this run only: the scheduler keeps a finished task's result
    # under its key while anything holds it.
    run = uuid.uuid4().hex[:12]
    try:
        futures = {}
        for i in todo:
            # A key from the index alone: a name need not even be UTF-8.
            fut = client.submit(_task, files[i], tables[i], options, pure=False,
                                key="kiv-%s-%d" % (run, i))
            futures[fut] = i
        for fut in distributed.as_completed(list(futures)):
            i = futures[fut]
            try:
                done = fut.result()
            except Exception as e:  # a worker that died, a task that was lost
                done = {"file": files[i], "frames": 0, "seconds": 0.0, "warnings": [],
                        "error": "%s: %s" % (type(e).__name__, e)}
            records[i] = {"file": files[i], "table": tables[i][next(iter(tables[i]))],
                          "frames": done["frames"], "seconds": done["seconds"],
                          "error": done["error"], "skipped": False, "warnings": done["warnings"]}
            if done["error"] is None:
                _enter(manifest, names[i], files[i], tables[i], done, folder.path)
                folder.write_manifest(manifest, now=False)
            if bar is not None:
                bar.update(1)
    finally:
        if bar is not None:
            bar.close()
        if own:
            own[1].close()
            own[0].close()


def _enter(manifest: dict[str, Any], name: str, file: str, tables: dict[str, str],
           done: dict[str, Any], out_dir: str) -> None:
    """The manifest's entry of a table just made; tables of other formats
    made before from the same source stay listed."""
    old = manifest["files"].get(name, {})
    made = {f: os.path.relpath(p, out_dir).replace(os.sep, "/") for f, p in tables.items()}
    same = (old.get("source") == file and old.get("size") == done["size"]
            and old.get("mtime_ns") == done["mtime_ns"])
    manifest["files"][name] = {
        "source": file, "size": done["size"], "mtime_ns": done["mtime_ns"],
        "frames": done["frames"], "warnings": done["warnings"],
        "tables": dict(old.get("tables", {}), **made) if same else made,
        "checks": dict(old.get("checks", {}), **done["checks"]) if same else done["checks"],
        "seconds": round(done["seconds"], 6)}


def _summary(records: list[Any]) -> Any:
    try:
        import pandas
    except ImportError:
        return records
    return pandas.DataFrame(records, columns=_SUMMARY_COLUMNS)


class _Table:
    """A table read whole (CSV, JSON, or an .npz of another make): its
    column names, its number of frames, and its values put in place."""

    def __init__(self, path: str, names: list[str], table: np.ndarray, frames: int) -> None:
        if table.ndim != 2 or table.shape != (len(names), frames) or table.dtype.kind != "f":
            raise ValueError("%s: a damaged table (%s values of shape %s where the manifest "
                             "gives %d columns of %d frames)"
                             % (path, table.dtype, table.shape, len(names), frames))
        self.names, self.table, self.frames = names, table, frames

    def fill(self, frame: np.ndarray, values: np.ndarray, rows: dict[int, int]) -> None:
        frame[:] = self.table[self.names.index("frame")]
        for row, at in rows.items():
            values[at] = self.table[row]


class _Npz:
    """An .npz table as the runner writes it, read straight into its place:
    the zip keeps "table" stored, so each row of it (a column of the table)
    is read from the file into the DataFrame's block, and the zip's checksum
    of the whole member is verified on the way."""

    def __init__(self, path: str, info: zipfile.ZipInfo, names: list[str], frames: int) -> None:
        self.path, self.names, self.crc = path, names, info.CRC
        with open(path, "rb") as f:
            f.seek(info.header_offset)
            local = f.read(30)
            if len(local) < 30 or local[:4] != b"PK\x03\x04":
                raise ValueError("%s: a damaged table (no zip header of its values)" % path)
            name_length, extra_length = struct.unpack("<HH", local[26:30])
            start = info.header_offset + 30 + name_length + extra_length
            f.seek(start)
            version = np.lib.format.read_magic(f)
            read_header = (np.lib.format.read_array_header_1_0 if version == (1, 0)
                           else np.lib.format.read_array_header_2_0)
            shape, fortran, dtype = read_header(f)
            self.offset = f.tell()
            f.seek(start)
            self.header = f.read(self.offset - start)
        if (dtype != np.dtype("<f8") or fortran or len(shape) != 2 or shape[0] != len(names)
                or info.file_size != len(self.header) + 8 * shape[0] * shape[1]):
            raise ValueError("%s: a damaged table (its values do not match its columns)" % path)
        if shape[1] != frames:
            raise ValueError("%s: a damaged table (%d frames where the manifest gives %d)"
                             % (path, shape[1], frames))
        self.frames = shape[1]

    @staticmethod
    def open(path: str, frames: int) -> Union[_Npz, _Table]:
        try:
            with zipfile.ZipFile(path) as z:
                with z.open("columns.npy") as f:
                    columns = np.lib.format.read_array(f, allow_pickle=False)
                if columns.ndim != 1 or columns.dtype.kind != "U":
                    raise ValueError("%s: a damaged table (its columns are not a list of names)"
                                     % path)
                names = [str(c) for c in columns]
                info = z.getinfo("table.npy")
                if info.compress_type != zipfile.ZIP_STORED:
                    with z.open(info) as f:
                        return _Table(path, names, np.lib.format.read_array(f, allow_pickle=False),
                                      frames)
        except (zipfile.BadZipFile, KeyError) as e:
            raise ValueError("%s: a damaged table (%s)" % (path, e)) from None
        return _Npz(path, info, names, frames)

    def fill(self, frame: np.ndarray, values: np.ndarray, rows: dict[int, int]) -> None:
        crc = zlib.crc32(self.header)
        scratch = np.empty(self.frames)
        with open(self.path, "rb", buffering=0) as f:
            f.seek(self.offset)
            for row in range(len(self.names)):
                at = rows.get(row)
                target = values[at] if at is not None else scratch
                view = memoryview(target).cast("B")
                got = 0
                while got < len(view):
                    n = f.readinto(view[got:])
                    if not n:
                        raise ValueError("%s: a damaged table (cut short)" % self.path)
                    got += n
                crc = zlib.crc32(view, crc)
                if self.names[row] == "frame":
                    frame[:] = scratch
        if crc != self.crc:
            raise ValueError("%s: a damaged table (its checksum does not match)" % self.path)


def _read_npz(path: str, frames: int) -> Union[_Npz, _Table]:
    return _Npz.open(path, frames)


def _read_csv(path: str, frames: int) -> _Table:
    import pandas
    # Only the round-trip parser reads every shortest form back to its double.
    df = pandas.read_csv(path, float_precision="round_trip", dtype=np.float64)
    return _Table(path, list(df.columns), np.ascontiguousarray(df.to_numpy().T), frames)


def _read_json(path: str, frames: int) -> _Table:
    with open(path, encoding="utf-8") as f:
        columns = json.load(f)["columns"]
    table = np.array([[np.nan if v is None else float(v) for v in values]
                      for values in columns.values()], dtype=np.float64).reshape(len(columns), -1)
    return _Table(path, list(columns), table, frames)


_READERS = {"npz": _read_npz, "csv": _read_csv, "json": _read_json}


def load(out_dir: PathLike, *, columns: Optional[Sequence[str]] = None,
         format: Optional[str] = None, lazy: bool = False) -> Any:
    """The tables of a folder the runner wrote, as one pandas DataFrame.

    Every table the manifest lists, in the order of their names: a "file"
    column (the source's path, categorical), "frame" (int64), "time" and the
    descriptors (float64, NaN for an empty cell), exactly the values of the
    analysis. columns picks some of the descriptors ("frame" and "time" are
    always there). format reads the tables of one format (default: npz
    where the manifest lists it, else csv, else json). The manifest's
    settings are in the DataFrame's attrs.

    lazy=True gives a Dask DataFrame instead, one partition per file, for
    corpora larger than memory.
    """
    import pandas
    out_dir = os.path.abspath(os.fspath(out_dir))
    manifest = _read_manifest(out_dir)
    if manifest is None:
        raise FileNotFoundError("%s: no %s (not a folder of kivdescriptors.corpus)"
                                % (out_dir, MANIFEST))
    if format is not None and format not in FORMATS:
        raise ValueError("format=%r: use npz, csv or json" % (format,))
    parts = []
    for name in sorted(manifest["files"]):
        entry = manifest["files"][name]
        tables = entry.get("tables", {})
        chosen = format or next((f for f in FORMATS if f in tables), None)
        if chosen not in tables:
            raise FileNotFoundError("%s: the manifest lists no %s table of %s"
                                    % (out_dir, chosen, entry.get("source")))
        parts.append((entry["source"], chosen, _table_path(out_dir, name, entry, chosen),
                      entry["frames"]))
    sources = [source for source, _, _, _ in parts]
    attrs = {"settings": manifest.get("settings"), "version": manifest.get("version")}

    if lazy:
        import dask
        import dask.dataframe
        if not parts:
            raise ValueError("%s: the manifest lists no table" % out_dir)

        def one(source: str, chosen: str, path: str, frames: int) -> pandas.DataFrame:
            return _frame([(_READERS[chosen](path, frames), sources.index(source))], columns,
                          sources)

        meta = one(*parts[0]).iloc[:0]
        lazy_frame = dask.dataframe.from_delayed([dask.delayed(one)(*p) for p in parts],
                                                 meta=meta, verify_meta=False)
        lazy_frame.attrs = attrs
        return lazy_frame
    if not parts:
        df = pandas.DataFrame({"file": pandas.Categorical([], categories=sources)})
    else:
        df = _frame([(_READERS[chosen](path, frames), code)
                     for code, (_, chosen, path, frames) in enumerate(parts)], columns, sources)
    df.attrs = attrs
    return df


def _frame(tables: list[tuple[Union[_Npz, _Table], int]], columns: Optional[Sequence[str]],
           sources: list[str]) -> pandas.DataFrame:
    """Tables of the same columns (each with the code of its source) as the
    rows of one DataFrame: the values put once into the block pandas keeps,
    "frame" as int64 and "file" as a categorical before them."""
    import pandas
    names = tables[0][0].names
    for table, code in tables[1:]:
        if table.names != names:
            raise ValueError("the tables of %s and %s have different columns"
                             % (sources[tables[0][1]], sources[code]))
    if columns is not None:
        missing = [c for c in columns if c not in names]
        if missing:
            raise KeyError("no column %s in the tables" % ", ".join(missing))
        keep = ["time"] + [c for c in columns if c not in ("frame", "time")]
    else:
        keep = [c for c in names if c != "frame"]
    rows = {names.index(c): at for at, c in enumerate(keep)}
    total = sum(table.frames for table, _ in tables)
    values = np.empty((len(keep), total))  # pandas keeps a block as columns × rows
    frame = np.empty(total, dtype=np.int64)
    codes = np.empty(total, dtype=np.int32)
    at = 0
    for table, code in tables:
        n = table.frames
        table.fill(frame[at:at + n], values[:, at:at + n], rows)
        codes[at:at + n] = code
        at += n
    df = pandas.DataFrame(values.T, columns=keep, copy=False)
    df.insert(0, "frame", frame)
    df.insert(0, "file", pandas.Categorical.from_codes(codes, categories=sources))
    return df


class _AddObject(argparse.Action):
    """-x BOX: one object more; -m MESSAGE: a message to the -x before it."""

    def __call__(self, parser: argparse.ArgumentParser, namespace: argparse.Namespace,
                 value: Any, option: Optional[str] = None) -> None:
        objects = getattr(namespace, "objects", None) or []
        if option in ("-x", "--object"):
            objects.append((value, []))
        elif not objects:
            parser.error("-m %s: a message goes to the object of an -x before it" % value)
        else:
            objects[-1][1].append(value)
        namespace.objects = objects


def main(argv: Optional[Sequence[str]] = None) -> int:
    """The command line: python3 -m kivdescriptors.corpus [options] FILE..."""
    p = argparse.ArgumentParser(
        prog="python3 -m kivdescriptors.corpus",
        description="Analyse many sound files on a Dask cluster, one kiv table each.",
        epilog="Without --scheduler a cluster of worker processes is started on this machine. "
               "Exit code 0 when every file was analysed, 1 when one failed, 2 when the run "
               "was refused before any task (a bad setting, names that would collide, a folder "
               "made with other settings).")
    p.add_argument("files", nargs="+", help="sound files, or folders of them")
    p.add_argument("-o", "--out-dir", required=True, help="folder of the tables")
    p.add_argument("--scheduler", help="address of a running Dask scheduler, tcp://HOST:8786")
    p.add_argument("--workers", type=int, help="worker processes of the local cluster")
    p.add_argument("--format", default="npz",
                   help="npz (default), csv or json, or several: npz,csv")
    p.add_argument("--root", help="the folder the tables' names start from (default: the "
                                  "files' common folder)")
    p.add_argument("--skip-existing", action="store_true",
                   help="leave the files whose tables the manifest lists for the same source")
    p.add_argument("--force", action="store_true",
                   help="make these settings the folder's when its manifest has others")
    p.add_argument("-r", "--recursive", action="store_true",
                   help="folders given: the sound files of their subfolders too")
    p.add_argument("-q", "--quiet", action="store_true", help="no progress bar")
    p.add_argument("-v", "--verbose", action="store_true",
                   help="Dask's own log lines too (its scheduler, workers and connections)")
    p.add_argument("--fft", type=int, default=1024)
    p.add_argument("--pitch-fft", type=int, default=4096)
    p.add_argument("--overlap", type=int, default=4)
    p.add_argument("--window", default="hann")
    p.add_argument("--input", default="reim")
    p.add_argument("--channel", type=int)
    p.add_argument("--spectrum", action="store_true")
    p.add_argument("-x", "--object", action=_AddObject, dest="objects", metavar="BOX",
                   help="an object instead of the default set (repeatable), as kiv's -x")
    p.add_argument("-m", "--message", action=_AddObject, dest="objects", metavar="MESSAGE",
                   help="a message to the object of the -x before it, as kiv's -m")
    p.add_argument("--package", help="package folder of the plug-ins on the workers")
    p.add_argument("--threads", type=int,
                   help="threads of each analysis (default on this machine: each worker's "
                        "share of the processors)")
    a = p.parse_args(argv)

    logging.basicConfig(format="%(message)s")
    if not a.verbose:
        # Dask says at INFO how its cluster starts, connects and stops (its
        # import sets its loggers' levels: they are set after it), and warns
        # of the port of the dashboard it starts, which the run does not use.
        with contextlib.suppress(ImportError):
            import distributed  # noqa: F401
        for name in ("distributed", "dask", "tornado", "bokeh"):
            logging.getLogger(name).setLevel(logging.WARNING)
        warnings.filterwarnings("ignore", message="Port .* is already in use", category=UserWarning)
    client = None
    try:
        if a.scheduler:
            import distributed
            client = distributed.Client(a.scheduler)
        summary = analyze(a.files, a.out_dir, client=client, format=a.format,
                          skip_existing=a.skip_existing, force=a.force, workers=a.workers,
                          root=a.root, progress=False if a.quiet else None,
                          recursive=a.recursive, fft=a.fft,
                          pitch_fft=a.pitch_fft, overlap=a.overlap, window=a.window,
                          input=a.input, channel=a.channel, objects=a.objects,
                          spectrum=a.spectrum, package=a.package,
                          threads=a.threads)
    except (TypeError, ValueError, OSError, RuntimeError) as e:
        print("%s: %s" % (p.prog, str(e).replace("recursive=True", "-r")), file=sys.stderr)
        return 2
    finally:
        if client is not None:
            client.close()
    rows = summary.to_dict("records") if hasattr(summary, "to_dict") else summary
    failed = 0
    for r in rows:
        file, table = _shown(r["file"]), _shown(r["table"])
        if r["skipped"]:
            print("%s: skipped, %s is there" % (file, table))
        elif r["error"]:
            failed += 1
            print("%s: %s" % (file, _shown(r["error"])), file=sys.stderr)
        else:
            print("%s: %d frames in %.2f s -> %s" % (file, r["frames"], r["seconds"], table))
        for w in r["warnings"]:
            print("%s: %s" % (file, _shown(w)), file=sys.stderr)
    if failed:
        print("%d of %d files failed" % (failed, len(rows)), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

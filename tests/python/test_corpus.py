"""kivdescriptors.corpus on a LocalCluster of two worker processes: tables
whole and exact in every format, loaded back to the bit; a corrupt file
reported without stopping the others; the manifest and what the runner
refuses before any task; the leftovers of a killed task; names mirrored
from the inputs' folders; the command line."""

import contextlib
import fcntl
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import time

import zipfile

import numpy as np
import pytest

from conftest import ROOT, run_kiv, tone, write_wav, writing_into

distributed = pytest.importorskip("distributed")
pandas = pytest.importorskip("pandas")

import kivdescriptors as kd  # noqa: E402
from kivdescriptors import corpus  # noqa: E402

SR = 16000


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    d = tmp_path_factory.mktemp("corpus")
    paths = []
    for i, f0 in enumerate([220.0, 330.0, 440.0, 550.0, 660.0]):
        p = d / ("tone%d.wav" % i)
        write_wav(p, tone(f0, 0.3 + 0.1 * i, SR), SR)
        paths.append(p)
    corrupt = d / "broken.wav"
    corrupt.write_bytes(b"RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00 this is no sound")
    paths.insert(3, corrupt)
    return [str(p) for p in paths]


class NoTask:
    """A client for runs that must be refused before any task is sent."""

    def submit(self, *args, **kwargs):
        raise AssertionError("a task was sent")


def records(summary):
    return summary.to_dict("records")


def manifest(out):
    with open(os.path.join(out, corpus.MANIFEST)) as f:
        return json.load(f)


def stamps(out):
    return {os.path.join(d, n): os.stat(os.path.join(d, n)).st_mtime_ns
            for d, _, names in os.walk(out) for n in names if n.endswith((".npz", ".csv"))}


def assert_frame_is_the_analyses(df, sources, **settings):
    """The corpus DataFrame equals the analyses of its sources, one after
    another, to the bit."""
    results = [kd.analyze(s, **settings) for s in sources]
    assert list(df.columns) == ["file"] + results[0].columns
    assert df["file"].dtype == "category" and df["frame"].dtype == np.int64
    assert df["file"].tolist() == [s for s, r in zip(sources, results) for _ in range(r.frames)]
    want = np.concatenate([r.table for r in results], axis=1)
    got = df.iloc[:, 1:].to_numpy(dtype=np.float64).T
    assert np.array_equal(np.isnan(got), np.isnan(want))
    ok = ~np.isnan(want)
    assert np.array_equal(got[ok].view(np.uint64), want[ok].view(np.uint64))


def test_tables_in_every_format_load_back_to_the_bit(client, files, tmp_path):
    out = tmp_path / "tables"
    first = records(corpus.analyze(files, out, client=client, format="npz,csv,json", fft=512))
    assert [r["file"] for r in first] == files
    failed = [r for r in first if r["error"]]
    assert [r["file"] for r in failed] == [files[3]]
    assert failed[0]["error"].startswith("ValueError: ") and "libsndfile" in failed[0]["error"]
    assert sorted(n for n in os.listdir(out) if not n.startswith(".")) == \
        [corpus.MANIFEST] + sorted("tone%d.%s" % (i, f) for i in range(5)
                                   for f in ("csv", "json", "npz"))
    good = [f for f in files if f != files[3]]
    for r in first:
        if r["error"]:
            continue
        assert r["table"].endswith(".npz") and not r["skipped"] and r["warnings"] == []
        for fmt in ("csv", "json"):
            _, want, _ = run_kiv("analyze", "-q", r["file"], "--fft", "512", "--format", fmt)
            with open(r["table"][:-3] + fmt, "rb") as f:
                assert f.read() == want, (r["file"], fmt)
        assert r["frames"] == kd.analyze(r["file"], fft=512).frames

    # The manifest: the settings, and each table's source, size and time.
    m = manifest(out)
    assert m["settings"] == {"fft": 512, "pitch_fft": 4096, "overlap": 4, "window": "hann",
                             "input": "reim", "channel": None, "objects": None,
                             "spectrum": False}
    assert sorted(m["files"]) == ["tone%d" % i for i in range(5)]
    for name, source in zip(sorted(m["files"]), good):
        entry = m["files"][name]
        status = os.stat(source)
        assert (entry["source"], entry["size"], entry["mtime_ns"]) == \
            (source, status.st_size, status.st_mtime_ns)
        assert entry["tables"] == {f: name + "." + f for f in ("npz", "csv", "json")}

    # Loaded back from each format, the same bits; lazily too.
    for fmt in ("npz", "csv", "json"):
        df = corpus.load(out, format=fmt)
        assert_frame_is_the_analyses(df, good, fft=512)
        assert df.attrs["settings"] == m["settings"]
    lazy = corpus.load(out, lazy=True)
    assert lazy.npartitions == 5
    assert_frame_is_the_analyses(lazy.compute().reset_index(drop=True), good, fft=512)
    some = corpus.load(out, columns=["spread", "mel_3"])
    assert list(some.columns) == ["file", "frame", "time", "spread", "mel_3"]
    with pytest.raises(KeyError, match="no column nothing"):
        corpus.load(out, columns=["nothing"])
    with pytest.raises(FileNotFoundError, match="no manifest.json"):
        corpus.load(tmp_path)


def test_load_reads_other_npz_and_refuses_damaged_ones(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze(files[:3], out, client=client)
    # A table saved compressed (by another hand) reads the same.
    with np.load(out / "tone0.npz") as z:
        arrays = dict(z)
    np.savez_compressed(out / "tone0.npz", **arrays)
    assert_frame_is_the_analyses(corpus.load(out), files[:3])
    # The middle of the values, wherever the other members lie.
    with zipfile.ZipFile(out / "tone1.npz") as z:
        info = z.getinfo("table.npy")
    size = 2 * (info.header_offset + 30 + len(info.filename) + len(info.extra) + info.file_size // 2)
    for name, damage, message in [
            ("a flipped bit", lambda b: b[:size // 2] + bytes([b[size // 2] ^ 1]) + b[size // 2 + 1:],
             "its checksum does not match"),
            ("cut short", lambda b: b[:size // 2], "a damaged table")]:
        shutil.copy(out / "tone1.npz", tmp_path / "whole.npz")
        (out / "tone1.npz").write_bytes(damage((out / "tone1.npz").read_bytes()))
        with pytest.raises(ValueError, match=message):
            corpus.load(out)
        shutil.copy(tmp_path / "whole.npz", out / "tone1.npz")


def test_skip_existing_redoes_only_what_changed(client, files, tmp_path, capsys):
    sources = []
    for f in (files[0], files[3], files[1]):  # the second does not decode
        shutil.copy(f, tmp_path)
        sources.append(str(tmp_path / os.path.basename(f)))
    out = tmp_path / "tables"
    first = records(corpus.analyze(sources, out, client=client, progress=True))
    assert "3/3" in capsys.readouterr().err  # the progress bar
    before = stamps(out)

    again = records(corpus.analyze(sources, out, client=client, skip_existing=True))
    assert [r["skipped"] for r in again] == [True, False, True] and again[1]["error"]
    assert again[0]["frames"] == first[0]["frames"] and again[0]["table"] == first[0]["table"]
    assert stamps(out) == before

    # A source written since, and a table removed, are made again.
    os.utime(sources[0], ns=(0, os.stat(sources[0]).st_mtime_ns + 10**9))
    os.unlink(first[2]["table"])
    third = records(corpus.analyze(sources, out, client=client, skip_existing=True))
    assert [r["skipped"] for r in third] == [False, False, False]
    assert manifest(out)["files"]["tone0"]["mtime_ns"] == os.stat(sources[0]).st_mtime_ns
    # A format not there yet is made; the npz tables stay listed.
    records(corpus.analyze(sources[:1], out, client=client, skip_existing=True, format="csv"))
    assert manifest(out)["files"]["tone0"]["tables"] == {"npz": "tone0.npz", "csv": "tone0.csv"}


def test_a_folder_keeps_one_set_of_settings(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze([files[0], files[1]], out, client=client, fft=512)
    before = stamps(out)
    for skip in (True, False):
        with pytest.raises(ValueError, match=r"holds tables made with other settings "
                                             r"\(fft=512 there, 1024 now\)"):
            corpus.analyze([files[0]], out, client=NoTask(), skip_existing=skip)
    assert stamps(out) == before

    # force: these settings become the folder's; the other file's table goes.
    summary = records(corpus.analyze([files[0]], out, client=client, skip_existing=True,
                                     force=True))
    assert not summary[0]["skipped"] and not summary[0]["error"]
    m = manifest(out)
    assert m["settings"]["fft"] == 1024 and sorted(m["files"]) == ["tone0"]
    assert sorted(n for n in os.listdir(out) if n.endswith(".npz")) == ["tone0.npz"]
    assert_frame_is_the_analyses(corpus.load(out), [files[0]])


def wav_header(frames, rate=SR, bits=16, code=1):
    """The header of a mono WAV file of so many frames (code 1 integers,
    3 floats)."""
    data = frames * bits // 8
    return (b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, code, 1, rate, rate * bits // 8, bits // 8, bits) +
            b"data" + struct.pack("<I", data))


# A writer of the module stopped while it writes: kiv's writer behind
# write_table waits on a pipe that has sent the first second of ten; the
# runner's own writer waits in the middle of its table.
WRITERS = {
    "write_table": "import sys, kivdescriptors as kd; kd.write_table(sys.argv[1], sys.argv[2])",
    "the runner's npz writer":
        "import sys, time; from kivdescriptors import corpus; "
        "corpus._replace_atomically(sys.argv[2], lambda f: (f.write(b'x' * 65536), f.flush(), "
        "time.sleep(600)))",
}


@pytest.mark.parametrize("writer,sig", [("write_table", signal.SIGTERM),
                                        ("write_table", signal.SIGHUP),
                                        ("write_table", signal.SIGKILL),
                                        ("the runner's npz writer", signal.SIGTERM),
                                        ("the runner's npz writer", signal.SIGKILL)])
def test_a_killed_writer_leaves_nothing(tmp_path, writer, sig):
    out = tmp_path / "tables"
    out.mkdir()
    fifo = tmp_path / "slow.wav"
    os.mkfifo(fifo)
    task = subprocess.Popen([sys.executable, "-c", WRITERS[writer], str(fifo), str(out / "t.csv")])
    try:
        if writer == "write_table":
            pipe = open(fifo, "wb")
            pipe.write(wav_header(10 * SR) + b"\x01\x00" * SR)
            pipe.flush()
        deadline = time.monotonic() + 60
        while not writing_into(task.pid, out):
            assert task.poll() is None and time.monotonic() < deadline
            time.sleep(0.005)
        task.send_signal(sig)
        task.wait(60)
        if writer == "write_table":
            with contextlib.suppress(BrokenPipeError):
                pipe.close()
    finally:
        if task.poll() is None:
            task.kill()
            task.wait()
    assert task.returncode == -sig
    assert os.listdir(out) == []


def test_the_next_run_removes_only_its_own_stale_temporary_files(client, files, tmp_path):
    out = tmp_path / "tables"
    (out / "sub").mkdir(parents=True)
    hour_ago = time.time() - 3600
    planted = {
        # (name, last written an hour ago): whether the run removes it
        ("sub/.kiv-py-a1b2c3d4", True): True,    # the runner's npz writer's, stopped
        (".kiv-py-Ab12_z", True): True,          # kiv's writer inside a task, stopped
        (".kiv-py-Cd34ef", False): False,        # the runner's, but written just now
        (".kiv-Ab12cd", True): False,            # kiv analyze's, writing beside the run
        (".kiv-Ef34gh", False): False,
        (".kiv-notes.txt", True): False,         # not a temporary name at all
    }
    for (name, old), _ in planted.items():
        (out / name).write_bytes(b"half a table")
        if old:
            os.utime(out / name, (hour_ago, hour_ago))

    # Another run in the folder meanwhile is refused, and removes nothing.
    with open(out / ".kiv.lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        with pytest.raises(OSError, match="another run is writing into this folder"):
            corpus.analyze(files[:1], out, client=NoTask())
    assert all((out / name).exists() for name, _ in planted)

    corpus.analyze(files[:1], out, client=client)
    for (name, old), removed in planted.items():
        assert (out / name).exists() != removed, name
    assert (out / "tone0.npz").exists()


def test_a_kiv_analyze_beside_a_run_keeps_its_table(client, files, tmp_path):
    out = tmp_path / "tables"
    out.mkdir()
    fifo = tmp_path / "long.wav"
    os.mkfifo(fifo)
    from conftest import KIV
    beside = subprocess.Popen([KIV, "analyze", "-q", str(fifo), "-o", str(out / "long.csv"),
                               "-x", "kiv.spread~"], stderr=subprocess.PIPE)
    with open(fifo, "wb") as pipe:
        pipe.write(wav_header(3 * SR) + b"\x01\x00" * SR)
        pipe.flush()
        deadline = time.monotonic() + 60
        while not writing_into(beside.pid, out):
            assert beside.poll() is None and time.monotonic() < deadline
            time.sleep(0.005)
        corpus.analyze(files[:1], out, client=client)
        pipe.write(b"\x01\x00" * 2 * SR)
    assert beside.wait(60) == 0, beside.stderr.read()
    assert sorted(os.listdir(out)) == [".kiv.lock", "long.csv", corpus.MANIFEST, "tone0.npz"]


def test_equal_names_in_different_folders_are_mirrored(client, tmp_path):
    sources = []
    for speaker, f0 in (("spk1", 220.0), ("spk2", 330.0)):
        (tmp_path / "in" / speaker).mkdir(parents=True)
        path = tmp_path / "in" / speaker / "001.wav"
        write_wav(path, tone(f0, 0.2, SR), SR)
        sources.append(str(path))
    out = tmp_path / "tables"
    summary = records(corpus.analyze(sources, out, client=client))
    assert [r["table"] for r in summary] == [str(out / "spk1" / "001.npz"),
                                            str(out / "spk2" / "001.npz")]
    assert sorted(manifest(out)["files"]) == ["spk1/001", "spk2/001"]
    assert_frame_is_the_analyses(corpus.load(out), sources)
    # root= names them from a folder above.
    summary = records(corpus.analyze(sources, tmp_path / "rooted", client=client,
                                     root=tmp_path))
    assert summary[0]["table"] == str(tmp_path / "rooted" / "in" / "spk1" / "001.npz")

    # Names that would still collide are refused before any task.
    other = tmp_path / "in" / "spk1" / "001.flac"
    shutil.copy(sources[0], other)
    for given, message in [([sources[0], str(other)], "would both be written as 001.npz"),
                           ([sources[0], sources[0]], "is given twice")]:
        with pytest.raises(ValueError, match=message):
            corpus.analyze(given, tmp_path / "refused", client=NoTask())
    with pytest.raises(ValueError, match="is not inside root="):
        corpus.analyze(sources, tmp_path / "refused", client=NoTask(), root=tmp_path / "in" / "spk1")
    assert not (tmp_path / "refused").exists()


def test_bad_settings_are_found_before_any_task(files, tmp_path):
    out = tmp_path / "tables"
    cases = [
        ({"window": "kaiser"}, ValueError, "window='kaiser': use hann, rect, hamming or blackman"),
        ({"fft": 1024.5}, TypeError, "fft= takes an integer, not float 1024.5"),
        ({"objects": ["kiv.fund"]}, ValueError, "give one before it in objects="),
        ({"package": tmp_path}, FileNotFoundError, "no kiv.descriptors package at"),
        ({"format": "xml"}, ValueError, "format='xml': use npz, csv or json"),
        ({"fftsize": 512}, TypeError, "unknown settings: fftsize"),
    ]
    for keywords, exception, message in cases:
        with pytest.raises(exception) as caught:
            corpus.analyze(files, out, client=NoTask(), **keywords)
        assert message in str(caught.value), keywords
    assert not out.exists()


def test_the_command_line(client, files, tmp_path):
    # Relative paths, made absolute before the tasks; -x and -m; a warning.
    work = tmp_path / "work"
    work.mkdir()
    shutil.copy(files[0], work / "a.wav")
    samples = np.sin(np.arange(4000) * 0.1).astype("<f4")
    samples[100:103] = np.nan
    (work / "nan.wav").write_bytes(wav_header(4000, bits=32, code=3) + samples.tobytes())
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    command = [sys.executable, "-m", "kivdescriptors.corpus", "--scheduler",
               client.scheduler.address, "-o", "tables", "--format", "json,csv", "-q",
               "--overlap", "2", "-x", "kiv.spread~", "-x", "kiv.flatness~", "-m",
               "freq 100 400 1600 6400", "a.wav", "nan.wav"]
    p = subprocess.run(command, capture_output=True, text=True, env=env, cwd=work)
    assert p.returncode == 0, p.stderr
    warning = "warning: nan: 3 samples are NaN or infinite; they were analysed as they are"
    assert p.stderr.strip().splitlines() == ["%s: %s" % (work / "nan.wav", warning)]
    m = manifest(work / "tables")
    assert m["files"]["nan"]["source"] == str(work / "nan.wav")
    assert m["files"]["nan"]["warnings"] == [warning]
    assert m["settings"]["objects"] == [["kiv.spread~", []],
                                        ["kiv.flatness~", ["freq 100 400 1600 6400"]]]
    _, want, _ = run_kiv("analyze", "-q", work / "a.wav", "--format", "json", "--overlap", "2",
                         "-x", "kiv.spread~", "-x", "kiv.flatness~", "-m",
                         "freq 100 400 1600 6400")
    assert (work / "tables" / "a.json").read_bytes() == want

    # A failing file: exit 1; a refused run: exit 2 and one line.
    p = subprocess.run(command[:5] + ["-o", str(tmp_path / "t2"), files[3], files[0]],
                       capture_output=True, text=True, env=env, cwd=ROOT)
    assert p.returncode == 1 and p.stderr.strip().splitlines()[-1] == "1 of 2 files failed"
    p = subprocess.run([sys.executable, "-m", "kivdescriptors.corpus", "-o", str(tmp_path / "t3"),
                        "--window", "kaiser", files[0]], capture_output=True, text=True, env=env)
    assert p.returncode == 2
    assert p.stderr.splitlines() == ["python3 -m kivdescriptors.corpus: window='kaiser': use "
                                     "hann, rect, hamming or blackman"]
    assert not (tmp_path / "t3").exists()


SCRIPT = """
from kivdescriptors import corpus


def run():
    corpus.analyze([{file!r}], {out!r}, workers=1, progress=False)
{call}
"""


def test_a_script_needs_the_main_guard(files, tmp_path):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    guarded = "\nif __name__ == \"__main__\":\n    run()\n"
    stdin = ("RuntimeError: kivdescriptors.corpus.analyze was called from a script read from "
             "standard input (<stdin>): the worker processes of the local cluster start by "
             "reading the main script again, which they cannot, and would wait without end. "
             "Save the script to a file and run python3 FILE.py (the run under if __name__ == "
             "\"__main__\":), use python3 -m kivdescriptors.corpus, or give client= a cluster "
             "started apart")
    for name, call, from_stdin, code, last in [
            ("unguarded", "\nrun()\n", False, 1,
             "RuntimeError: kivdescriptors.corpus.analyze was called from {script}, line 8: every "
             "worker process of the local cluster imports the main script again and would "
             "start the run anew, without end; start it under if __name__ == \"__main__\":"),
            ("guarded", guarded, False, 0, None),
            # Read from standard input, the script cannot be read again.
            ("from standard input", guarded, True, 1, stdin)]:
        script = tmp_path / (name.replace(" ", "_") + ".py")
        out = tmp_path / name.replace(" ", "_")
        text = SCRIPT.format(file=files[0], out=str(out), call=call)
        script.write_text(text)
        command = [sys.executable, "-"] if from_stdin else [sys.executable, str(script)]
        p = subprocess.run(command, capture_output=True, text=True, env=env, timeout=120,
                           input=text if from_stdin else None)
        assert p.returncode == code, p.stderr
        assert (out / "tone0.npz").exists() == (code == 0), name
        if code:
            # Refused at once, before a worker process is started.
            assert p.stderr.strip().splitlines()[-1] == last.format(script=script), name


def test_a_folder_stands_for_its_sound_files(client, files, tmp_path):
    folder = tmp_path / "in"
    (folder / "spk1").mkdir(parents=True)
    (folder / ".hidden").mkdir()
    shutil.copy(files[0], folder / "a.wav")
    shutil.copy(files[1], folder / "spk1" / "b.wav")
    shutil.copy(files[2], folder / ".hidden" / "c.wav")
    (folder / "notes.txt").write_text("no sound")
    (tmp_path / "empty").mkdir()
    for given, recursive, tables in [(folder, False, ["a"]), (str(folder), True, ["a", "spk1/b"]),
                                     ([folder / "spk1", folder / "a.wav"], False, ["a", "spk1/b"]),
                                     ([folder / "spk1"], False, ["b"])]:
        out = tmp_path / "out" / "-".join(tables).replace("/", "_")
        summary = records(corpus.analyze(given, out, client=client, recursive=recursive))
        assert not [r for r in summary if r["error"]]
        assert sorted(manifest(out)["files"]) == tables, given
    for given, exception, message in [
            (files[0], TypeError, "files=%r is one path and no folder: give a list of files "
                                  "([%r]) or a folder" % (files[0], files[0])),
            (str(tmp_path / "missing"), TypeError, "is one path and no folder"),
            (tmp_path / "empty", FileNotFoundError,
             "is a directory with no sound file in it (recursive=True looks in its subfolders "
             "too)")]:
        with pytest.raises(exception) as caught:
            corpus.analyze(given, tmp_path / "refused", client=NoTask())
        assert message in str(caught.value), given
    assert not (tmp_path / "refused").exists()


def test_the_command_line_keeps_dasks_log_lines_for_verbose(files, tmp_path):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    folder = tmp_path / "in"
    (folder / "sub").mkdir(parents=True)
    shutil.copy(files[0], folder / "sub" / "a.wav")
    for flags, quiet in [([], True), (["-v"], False)]:
        out = tmp_path / ("out" + "".join(flags))
        p = subprocess.run([sys.executable, "-m", "kivdescriptors.corpus", "-q", "--workers", "1",
                            "-r", "-o", str(out), *flags, str(folder)],
                           capture_output=True, text=True, env=env, timeout=120)
        assert p.returncode == 0, p.stderr
        assert (out / "sub" / "a.npz").exists()
        assert (p.stderr.strip() == "") == quiet, p.stderr
        assert ("Scheduler at" in p.stderr) != quiet


def write_manifest(out, m):
    with open(os.path.join(out, corpus.MANIFEST), "w") as f:
        json.dump(m, f)


def test_force_removes_only_the_tables_the_runner_wrote(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze(files[:2], out, client=client, fft=512)
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    victims = [tmp_path / "victim.txt", elsewhere / "victim2.npz", elsewhere / "x.npz"]
    for v in victims:
        v.write_text("not the runner's")
    os.symlink(elsewhere, out / "linked")
    (out / "other.npz").write_text("a table of the runner's")
    m = manifest(out)
    for name, tables in [("ghost", {"npz": "../victim.txt", "csv": str(elsewhere / "victim2.npz")}),
                         ("linked/x", {"npz": "linked/x.npz"}),
                         ("renamed", {"npz": "tone0.npz"}),
                         ("other", {"npz": "other.npz"})]:
        m["files"][name] = {"source": "/x", "frames": 1, "tables": tables}
    write_manifest(out, m)

    corpus.analyze(files[:1], out, client=client, force=True)
    assert all(v.read_text() == "not the runner's" for v in victims)
    # The old settings' tables that this run does not make again go.
    assert not (out / "other.npz").exists() and not (out / "tone1.npz").exists()
    assert (out / "tone0.npz").exists() and sorted(manifest(out)["files"]) == ["tone0"]


def test_load_refuses_tables_outside_the_folder(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze(files[:1], out, client=client)
    (tmp_path / "other").mkdir()
    for there in (tmp_path / "elsewhere.npz", tmp_path / "other" / "s2.npz"):
        shutil.copy(out / "tone0.npz", there)
    m = manifest(out)
    for table in (str(tmp_path / "elsewhere.npz"), "../other/s2.npz", "x/../../other/s2.npz"):
        m["files"]["tone0"]["tables"]["npz"] = table
        write_manifest(out, m)
        with pytest.raises(ValueError, match=r'files\["tone0"\]\.tables\.npz is .*, outside the '
                                             r'folder'):
            corpus.load(out)


def test_a_run_never_writes_over_its_inputs(files, tmp_path):
    out = tmp_path / "sd"
    out.mkdir()
    elsewhere = tmp_path / "in"
    elsewhere.mkdir()
    # (the input, the output folder's name that leads to it)
    shutil.copy(files[0], out / "snd.npz")  # a sound under the table's own name
    shutil.copy(files[1], elsewhere / "a.wav")
    os.symlink(elsewhere / "a.wav", out / "a.npz")
    shutil.copy(files[2], elsewhere / "b.wav")
    os.link(elsewhere / "b.wav", out / "b.csv")
    cases = [([out / "snd.npz"], "npz", out / "snd.npz"),
             ([elsewhere / "a.wav"], "npz", elsewhere / "a.wav"),
             ([elsewhere / "b.wav"], "npz,csv", elsewhere / "b.wav")]
    before = {p: p.read_bytes() for _, _, p in cases}
    for force in (False, True):
        for given, format, replaced in cases:
            with pytest.raises(ValueError, match="%s is an input of the run" % replaced):
                corpus.analyze(given, out, client=NoTask(), format=format, force=force)
    assert {p: p.read_bytes() for p in before} == before


def test_skip_existing_makes_a_damaged_table_again(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze(files[:2], out, client=client)
    whole = (out / "tone0.npz").read_bytes()
    middle = len(whole) // 2
    for name, damaged in [("emptied", b""),
                          ("a flipped byte", whole[:middle] + bytes([whole[middle] ^ 1]) +
                           whole[middle + 1:])]:
        (out / "tone0.npz").write_bytes(damaged)
        again = records(corpus.analyze(files[:2], out, client=client, skip_existing=True))
        assert [r["skipped"] for r in again] == [False, True], name
        assert (out / "tone0.npz").read_bytes() == whole, name
    assert_frame_is_the_analyses(corpus.load(out), files[:2])


def test_a_name_that_is_not_utf8_is_a_name_like_any(client, files, tmp_path):
    names = [b"bad\xff.wav", b"ok1.wav", b"ok2.wav"]
    sources = []
    for name, f in zip(names, files):
        path = os.fsdecode(os.path.join(os.fsencode(tmp_path), name))
        shutil.copy(f, path)
        sources.append(path)
    out = tmp_path / "tables"
    summary = records(corpus.analyze(sources, out, client=client))
    assert [r["error"] for r in summary] == [None] * 3
    assert sorted(os.listdir(os.fsencode(out))) == [b".kiv.lock", b"bad\xff.npz",
                                                   corpus.MANIFEST.encode(), b"ok1.npz", b"ok2.npz"]
    assert_frame_is_the_analyses(corpus.load(out), sorted(sources, key=os.fsencode))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    p = subprocess.run([sys.executable, "-m", "kivdescriptors.corpus", "--scheduler",
                        client.scheduler.address, "-o", str(tmp_path / "cli"), "-q", sources[0]],
                       capture_output=True, env=env)
    assert p.returncode == 0, p.stderr
    assert p.stdout.startswith(os.fsencode(tmp_path) + b"/bad\\xff.wav: ")


def test_load_checks_the_shape_of_a_table_against_the_manifest(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze(files[:1], out, client=client)
    with np.load(out / "tone0.npz") as z:
        arrays = dict(z)
    table = arrays["table"]
    for name, save, changed in [("transposed", np.savez_compressed, table.T),
                                ("short", np.savez_compressed, table[:, :-5]),
                                ("short, stored", np.savez, table[:, :-5]),
                                ("1-D", np.savez_compressed, table[0])]:
        save(out / "tone0.npz", **dict(arrays, table=changed))
        with pytest.raises(ValueError, match="a damaged table"):
            corpus.load(out)


def test_a_tampered_manifest_is_refused_by_name(client, files, tmp_path):
    out = tmp_path / "tables"
    corpus.analyze(files[:1], out, client=client)
    good = manifest(out)
    entry = good["files"]["tone0"]

    def with_entry(value):
        return dict(good, files={"tone0": value})

    cases = [
        (with_entry(dict(entry, tables=5)), r'files\["tone0"\]\.tables'),
        (with_entry(dict(entry, tables={"npz": ["tone0.npz"]})), r'files\["tone0"\]\.tables'),
        (with_entry([entry]), r'files\["tone0"\]: not an object'),
        (with_entry(None), r'files\["tone0"\]: not an object'),
        (with_entry({k: v for k, v in entry.items() if k != "source"}),
         r'files\["tone0"\]\.source'),
        (with_entry(dict(entry, frames="many")), r'files\["tone0"\]\.frames'),
        (with_entry(dict(entry, checks={"npz": None})), r'files\["tone0"\]\.checks'),
        (dict(good, files=None), r"\(files: not an object"),
        (dict(good, settings=[1]), r"\(settings: not an object"),
        ("[" * 100000 + "]" * 100000, "nested too deep"),
    ]
    for m, key in cases:
        with open(out / corpus.MANIFEST, "w") as f:
            f.write(m if isinstance(m, str) else json.dumps(m))
        for call in (lambda: corpus.load(out),
                     lambda: corpus.analyze(files[:1], out, client=NoTask(), skip_existing=True)):
            with pytest.raises(ValueError, match=str(out / corpus.MANIFEST) + ".*" + key):
                call()

"""kivdescriptors.corpus on a LocalCluster of two worker processes: one
table per file, byte for byte kiv's, a corrupt file reported without
stopping the others, and a second run that leaves the finished tables."""

import os
import subprocess
import sys

import numpy as np
import pytest

from conftest import ROOT, run_kiv, tone, write_wav

distributed = pytest.importorskip("distributed")

from kivdescriptors import corpus  # noqa: E402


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
        write_wav(p, tone(f0, 0.3 + 0.1 * i, 16000), 16000)
        paths.append(p)
    corrupt = d / "broken.wav"
    corrupt.write_bytes(b"RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00 this is no sound")
    paths.insert(3, corrupt)
    return [str(p) for p in paths]


def records(summary):
    return summary.to_dict("records") if hasattr(summary, "to_dict") else summary


def test_five_tables_the_sixth_reported_then_nothing_redone(client, files, tmp_path):
    out = tmp_path / "tables"
    first = records(corpus.analyze(files, out, client=client, fft=512))
    assert [r["file"] for r in first] == files
    failed = [r for r in first if r["error"]]
    assert [r["file"] for r in failed] == [files[3]]
    assert failed[0]["error"].startswith("ValueError: ") and "libsndfile" in failed[0]["error"]
    assert sorted(os.listdir(out)) == ["tone%d.csv" % i for i in range(5)]
    for r in first:
        if r["error"]:
            continue
        _, want, _ = run_kiv("analyze", "-q", r["file"], "--fft", "512")
        with open(r["table"], "rb") as f:
            assert f.read() == want, r["file"]
        assert r["frames"] == want.count(b"\n") - 1 and not r["skipped"]

    stamps = {t: os.stat(out / t).st_mtime_ns for t in os.listdir(out)}
    second = records(corpus.analyze(files, out, client=client, skip_existing=True, fft=512))
    assert [r["skipped"] for r in second] == [not r["error"] for r in first]
    assert {t: os.stat(out / t).st_mtime_ns for t in os.listdir(out)} == stamps
    # The file without a table is tried again, and fails again.
    assert second[3]["error"] == first[3]["error"]


def test_json_tables_and_the_command_line_on_a_running_scheduler(client, files, tmp_path):
    out = tmp_path / "json"
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    p = subprocess.run(
        [sys.executable, "-m", "kivdescriptors.corpus", "--scheduler", client.scheduler.address,
         "-o", str(out), "--format", "json", "--overlap", "2", *files[2:5]],
        capture_output=True, text=True, env=env, cwd=ROOT)
    assert p.returncode == 1, p.stderr
    assert p.stderr.strip().splitlines()[-1] == "1 of 3 files failed"
    assert sorted(os.listdir(out)) == ["tone2.json", "tone3.json"]
    _, want, _ = run_kiv("analyze", "-q", files[4], "--format", "json", "--overlap", "2")
    assert (out / "tone3.json").read_bytes() == want


def test_settings_are_checked_before_any_task(files, tmp_path):
    with pytest.raises(ValueError, match="use csv or json"):
        corpus.analyze(files, tmp_path, format="xml")
    with pytest.raises(TypeError, match="unknown settings: fftsize"):
        corpus.analyze(files, tmp_path, fftsize=512)
    with pytest.raises(ValueError, match="would be written twice"):
        corpus.analyze([files[0], files[0]], tmp_path)
    assert os.listdir(tmp_path) == []

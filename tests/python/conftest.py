"""Fixtures of the Python tests: the kiv program of the same build, sound
files made here, and kiv's CSV tables read back to the bit."""

import json
import math
import os
import pathlib
import subprocess
import wave

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
KIV = os.environ.get("KIV_PROGRAM", str(ROOT / "build" / "bin" / "kiv"))
# The registry of the collection, one row per class, as kiv_classes_json
# writes it.
CLASSES = json.loads((ROOT / "registry" / "classes.json").read_text())


def pytest_configure(config):
    # Debian's tornado under dask.distributed warns about its own event loop.
    config.addinivalue_line("filterwarnings",
                            "ignore:make_current is deprecated:DeprecationWarning")


def run_kiv(*args, check=True, stdin=""):
    """Runs the kiv program; returns (exit code, stdout bytes, stderr text)."""
    p = subprocess.run([KIV, *map(str, args)], capture_output=True, input=stdin.encode())
    if check and p.returncode != 0:
        raise AssertionError("kiv %s: %d: %s" % (args, p.returncode, p.stderr.decode()))
    return p.returncode, p.stdout, p.stderr.decode()


def kiv_error(*args, stdin=""):
    """The one line kiv prints for a failing command, without "kiv: "."""
    code, _, err = run_kiv(*args, check=False, stdin=stdin)
    assert code != 0
    line = err.strip().splitlines()[-1]
    assert line.startswith("kiv: ")
    return line[len("kiv: "):]


def read_csv(text):
    """kiv's CSV table: the column names and one float64 array per column,
    NaN for an empty cell. Numbers are written in the shortest form that
    reads back to the same double, so float() gives the bits back."""
    lines = text.decode().splitlines()
    columns = lines[0].split(",")
    cells = [line.split(",") for line in lines[1:]]
    data = {c: np.array([float(row[i]) if row[i] != "" else math.nan for row in cells])
            for i, c in enumerate(columns)}
    return columns, data


def assert_same_bits(result, columns, data):
    """Every column of a Result equals kiv's table to the bit, NaN where the
    cell is empty."""
    assert result.columns == columns
    for name in columns:
        got, want = result[name], data[name]
        assert got.dtype == np.float64 and got.shape == want.shape, name
        np.testing.assert_array_equal(np.isnan(got), np.isnan(want), err_msg=name)
        ok = ~np.isnan(want)
        assert np.array_equal(got[ok].view(np.uint64), want[ok].view(np.uint64)), name


def tone(f0, seconds, sr, partials=5, gain=0.5):
    """A harmonic tone: partial h at h·f0 with amplitude gain / h."""
    t = np.arange(int(seconds * sr)) / sr
    return sum(gain / h * np.sin(2 * np.pi * h * f0 * t) for h in range(1, partials + 1))


def write_wav(path, samples, sr):
    """A 16-bit WAV file of samples in -1 … 1 (frames × channels or 1-D);
    returns the samples as the file holds them, as float64 (int / 32768)."""
    samples = np.asarray(samples, dtype=np.float64)
    ints = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1 if ints.ndim == 1 else ints.shape[1])
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(ints.tobytes())
    return ints.astype(np.float64) / 32768.0


def writing_into(pid, folder):
    """Whether the process has a file of the folder open (a named temporary
    file or one without a name)."""
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            if os.readlink("/proc/%d/fd/%s" % (pid, fd)).startswith(str(folder) + os.sep):
                return True
        except OSError:  # closed meanwhile
            pass
    return False


@pytest.fixture(scope="session")
def sounds(tmp_path_factory):
    """A mono tone gliding into noise and a stereo file whose channels
    differ, at 22.05 kHz, with the samples each holds."""
    d = tmp_path_factory.mktemp("sounds")
    sr = 22050
    rng = np.random.default_rng(7)
    mono = np.concatenate([tone(330.0, 0.6, sr), 0.3 * rng.standard_normal(sr // 4),
                           np.zeros(sr // 10)])
    stereo = np.stack([tone(220.0, 0.5, sr), 0.2 * rng.standard_normal(int(0.5 * sr))], axis=1)
    return {
        "sr": sr,
        "mono": (d / "mono.wav", write_wav(d / "mono.wav", mono, sr)),
        "stereo": (d / "stereo.wav", write_wav(d / "stereo.wav", stereo, sr)),
    }

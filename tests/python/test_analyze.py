"""kivdescriptors.analyze and write_table against the kiv program: the same
numbers to the bit, the same files byte for byte, the same errors."""

import contextlib
import json
import os
import pickle
import re
import signal
import struct
import subprocess
import sys
import sysconfig
import threading
import time

import numpy as np
import pytest

import kivdescriptors as kd
from conftest import assert_same_bits, kiv_error, read_csv, run_kiv, writing_into

# (name, source, kiv options, analyze keywords); source None is the demo.
CASES = [
    ("demo, default set", None, [], {}),
    ("tone, default set", "mono", [], {}),
    ("stereo mixed, other sizes and window", "stereo",
     ["--fft", "2048", "--overlap", "8", "--window", "blackman"],
     {"fft": 2048, "overlap": 8, "window": "blackman"}),
    ("peaks in the analysis container", "mono", ["--pitch-fft", "1024", "--overlap", "2"],
     {"pitch_fft": 1024, "overlap": 2}),
    ("second channel, magnitudes, chosen objects with a message, spectrum", "stereo",
     ["--channel", "2", "--input", "amp", "--fft", "256", "--spectrum", "-x", "kiv.energy~",
      "-x", "kiv.flux~ @mode 3", "-x", "kiv.flatness~", "-m", "freq 100 400 1600 6400",
      "-x", "kiv.freqpeak~ @autolength 1", "-x", "kiv.fund", "-x", "kiv.slope"],
     {"channel": 2, "input": "amp", "fft": 256, "spectrum": True,
      "objects": ["kiv.energy~", "kiv.flux~ @mode 3",
                  ("kiv.flatness~", ["freq 100 400 1600 6400"]),
                  "kiv.freqpeak~ @autolength 1", "kiv.fund", "kiv.slope"]}),
]


@pytest.mark.parametrize("name,source,options,keywords", CASES, ids=[c[0] for c in CASES])
def test_columns_equal_the_kiv_table_to_the_bit(sounds, name, source, options, keywords):
    path = None if source is None else sounds[source][0]
    _, csv, _ = run_kiv("analyze", "-q", *([path] if path else []), *options)
    columns, data = read_csv(csv)
    result = kd.analyze(path, **keywords)
    assert_same_bits(result, columns, data)
    assert result.frames == len(data["frame"]) > 0


def test_an_array_gives_the_table_of_the_same_samples_in_a_file(sounds):
    sr = sounds["sr"]
    for source, keywords in [("mono", {}), ("stereo", {}), ("stereo", {"channel": 1})]:
        path, samples = sounds[source]
        from_file = kd.analyze(path, **keywords)
        for array in (samples, samples.astype(np.float32), samples.astype(">f8"),
                      samples.astype(">f4")):
            from_array = kd.analyze(array, sr=sr, **keywords)
            assert from_array.columns == from_file.columns
            assert np.array_equal(from_array.table, from_file.table, equal_nan=True), source
    # A 2-D array of one channel is a 1-D array.
    mono = sounds["mono"][1]
    assert np.array_equal(kd.analyze(mono[:, None], sr=sr).table, kd.analyze(mono, sr=sr).table,
                          equal_nan=True)


def test_metadata_is_that_of_the_json_table(sounds):
    path = sounds["stereo"][0]
    _, text, _ = run_kiv("analyze", "-q", path, "--format", "json", "--channel", "2",
                         "--fft", "512")
    want = json.loads(text)["metadata"]
    assert kd.analyze(path, channel=2, fft=512).metadata == want
    meta = kd.analyze(sounds["stereo"][1], sr=sounds["sr"]).metadata
    assert (meta["file"], meta["sample_rate"], meta["channel"]) == ("array", 22050.0, "mix")


@pytest.mark.parametrize("fmt", ["csv", "json"])
def test_write_table_writes_kivs_file_byte_for_byte(sounds, tmp_path, fmt):
    path = sounds["mono"][0]
    run_kiv("analyze", "-q", path, "-o", tmp_path / ("kiv." + fmt), "--overlap", "2")
    done = kd.write_table(path, tmp_path / ("py." + fmt), format=fmt, overlap=2)
    assert (tmp_path / ("py." + fmt)).read_bytes() == (tmp_path / ("kiv." + fmt)).read_bytes()
    assert done["frames"] == kd.analyze(path, overlap=2).frames
    # An existing table is kept unless force is set, as with kiv.
    with pytest.raises(OSError, match="exists already"):
        kd.write_table(path, tmp_path / ("py." + fmt), format=fmt)
    kd.write_table(path, tmp_path / ("py." + fmt), format=fmt, force=True)
    assert (tmp_path / ("py." + fmt)).read_bytes() != (tmp_path / ("kiv." + fmt)).read_bytes()


def test_write_table_takes_the_format_from_the_name(sounds, tmp_path):
    path = sounds["mono"][0]
    result = kd.analyze(path, overlap=2)
    for name in ("t.csv", "t.json", "T.JSON"):
        run_kiv("analyze", "-q", path, "-o", tmp_path / ("kiv-" + name), "--overlap", "2")
        kd.write_table(path, tmp_path / name, overlap=2)
        assert (tmp_path / name).read_bytes() == (tmp_path / ("kiv-" + name)).read_bytes(), name
    # NumPy's archive, as the corpus runner writes it; any name with format=.
    for name, format in [("t.npz", None), ("t.dat", "npz")]:
        assert kd.write_table(path, tmp_path / name, format=format, overlap=2)["frames"] == \
            result.frames
        with np.load(tmp_path / name) as archive:
            assert list(archive["columns"]) == result.columns
            assert np.array_equal(archive["table"], result.table, equal_nan=True)
            assert json.loads(str(archive["metadata"])) == result.metadata
    with pytest.raises(OSError, match="exists already"):
        kd.write_table(path, tmp_path / "t.npz")
    kd.write_table(path, tmp_path / "t.npz", force=True)
    with np.load(tmp_path / "t.npz") as archive:
        assert archive["table"].shape[1] != result.frames  # overlap 4 now
    try:
        import pyarrow.parquet
    except ImportError:
        with pytest.raises(ValueError, match="t.parquet: a Parquet table needs pyarrow"):
            kd.write_table(path, tmp_path / "t.parquet")
        assert not (tmp_path / "t.parquet").exists()
    else:
        kd.write_table(path, tmp_path / "t.parquet", overlap=2)
        table = pyarrow.parquet.read_table(tmp_path / "t.parquet")
        assert table.column_names == result.columns
        assert np.array_equal(table.column("spread").to_numpy(), result["spread"], equal_nan=True)
        assert json.loads(table.schema.metadata[b"kiv"]) == result.metadata
    assert not [n for n in os.listdir(tmp_path) if n.startswith(".kiv-")]


def test_librosas_names_and_window_names_are_ours(sounds):
    path = sounds["mono"][0]
    objects = ["kiv.spread~", "kiv.rolloff~"]
    for given, ours in [({"n_fft": 2048, "hop_length": 512}, {"fft": 2048, "overlap": 4}),
                        ({"n_fft": 512}, {"fft": 512}),
                        ({"hop_length": 128}, {"overlap": 8}),
                        ({"fft": 256, "hop_length": 256}, {"fft": 256, "overlap": 1}),
                        ({"window": "hanning"}, {"window": "hann"}),
                        ({"window": "boxcar"}, {"window": "rect"})]:
        got = kd.analyze(path, objects=objects, **given)
        want = kd.analyze(path, objects=objects, **ours)
        assert got.metadata == want.metadata, given
        assert np.array_equal(got.table, want.table, equal_nan=True), given
    assert kd.analyze(path, objects=objects, window="hanning").metadata["window"] == "hann"


def test_half_precision_samples_are_taken_as_they_are(sounds):
    half = sounds["mono"][1].astype(np.float16)
    got = kd.analyze(half, sr=sounds["sr"], objects=["kiv.spread~"])
    want = kd.analyze(half.astype(np.float64), sr=sounds["sr"], objects=["kiv.spread~"])
    assert np.array_equal(got.table, want.table, equal_nan=True)


def test_the_module_shows_only_its_own_names():
    public = [n for n in dir(kd) if not n.startswith("_")]
    assert sorted(public) == sorted(set(kd.__all__) - {"__version__"} | {"corpus"})
    for name in kd.__all__:
        assert getattr(kd, name) is not None, name
    assert kd.corpus.analyze is not None
    with pytest.raises(AttributeError):
        kd.np


def test_a_failing_write_leaves_no_file(tmp_path):
    bad = tmp_path / "bad.wav"
    bad.write_bytes(b"RIFF not really a sound file at all")
    with pytest.raises(ValueError):
        kd.write_table(bad, tmp_path / "bad.csv")
    assert sorted(os.listdir(tmp_path)) == ["bad.wav"]


def bad_cases(tmp):
    """(name, analyze call, exception, message): the message in Python's
    words where the caller gave a keyword, kiv's own where kiv's arguments
    are given, or None (the type is enough)."""
    corrupt = tmp / "corrupt.wav"
    corrupt.write_bytes(b"RIFF\x10\x00\x00\x00WAVEfmt garbage that libsndfile refuses")
    empty = tmp / "empty.wav"
    empty.write_bytes(b"")
    missing = tmp / "missing.wav"
    existing = tmp / "existing.csv"
    existing.write_text("frame,time\n")
    nowhere = tmp / "nowhere"
    one = np.zeros(100)
    power = "the FFT size must be a power of two from 16 to 65536"
    return [
        ("missing file", lambda: kd.analyze(missing), FileNotFoundError, [missing]),
        # kiv analyze takes a folder for its sound files; analyze() one sound.
        ("a directory", lambda: kd.analyze(tmp), FileNotFoundError,
         "%s: is a directory, not a sound file" % tmp),
        ("not a sound file", lambda: kd.analyze(corrupt), ValueError, [corrupt]),
        ("an empty file", lambda: kd.analyze(empty), ValueError, [empty]),
        ("FFT size", lambda: kd.analyze(fft=1000), ValueError, "fft=1000: " + power),
        ("peak FFT size", lambda: kd.analyze(pitch_fft=8), ValueError, "pitch_fft=8: " + power),
        ("overlap", lambda: kd.analyze(overlap=0), ValueError,
         "overlap=0: the overlap must be 1 or more"),
        ("overlap above the FFT size", lambda: kd.analyze(fft=16, overlap=32), ValueError,
         "overlap=32: the overlap cannot be larger than the FFT size 16"),
        ("window", lambda: kd.analyze(window="kaiser"), ValueError,
         "window='kaiser': use hann, rect, hamming or blackman"),
        ("input", lambda: kd.analyze(input="polar"), ValueError,
         "input='polar': use reim or amp"),
        ("channel", lambda: kd.analyze(channel=0), ValueError, "channel=0: channels count from 1"),
        ("unknown class", lambda: kd.analyze(objects=["kiv.nothing~"]), ValueError,
         'unknown class "kiv.nothing~" (kivdescriptors.classes() lists the classes of the '
         "collection)"),
        ("unknown attribute", lambda: kd.analyze(objects=["kiv.flux~ @speed 2"]), ValueError,
         "kiv.flux~ has no attribute \"speed\" (kivdescriptors.info('kiv.flux~') lists its "
         "attributes)"),
        ("list object without its source", lambda: kd.analyze(objects=["kiv.fund"]), ValueError,
         "kiv.fund takes its lists from a kiv.freqpeak~: give one before it in objects="),
        ("no such package", lambda: kd.analyze(package=nowhere), FileNotFoundError,
         "no kiv.descriptors package at %s (its externals and extensions folders are missing; "
         "give package= or set KIV_PACKAGE)" % nowhere),
        ("no such channel in an array", lambda: kd.analyze(np.zeros((100, 2)), sr=8000, channel=3),
         ValueError, None),
        ("an empty array", lambda: kd.analyze(np.zeros(0), sr=8000), ValueError, None),
        ("an array without a sample rate", lambda: kd.analyze(one), ValueError, None),
        ("a sample rate of 0", lambda: kd.analyze(one, sr=0), ValueError, None),
        ("a sample rate past the largest a file holds", lambda: kd.analyze(one, sr=1e300),
         ValueError, "sr=1e+300: the sample rate must be from 1 to 2147483647 Hz"),
        ("a sample rate below 1 Hz", lambda: kd.analyze(one, sr=1e-300), ValueError,
         "sr=1e-300: the sample rate must be from 1 to 2147483647 Hz"),
        ("a sample rate as text", lambda: kd.analyze(one, sr="8000"), TypeError,
         "sr= takes a number of Hz, not str '8000'"),
        ("a bool is no sample rate", lambda: kd.analyze(one, sr=True), TypeError, None),
        ("3-D samples", lambda: kd.analyze(np.zeros((2, 2, 2)), sr=8000), ValueError, None),
        ("no object", lambda: kd.analyze(objects=[]), ValueError, "objects=[]: no object to run"),
        ("a float FFT size", lambda: kd.analyze(fft=1024.7), TypeError,
         "fft= takes an integer, not float 1024.7"),
        ("a whole float is a float still", lambda: kd.analyze(fft=1024.0), TypeError, None),
        ("an overlap as text", lambda: kd.analyze(overlap="4"), TypeError, None),
        ("a bool is no size", lambda: kd.analyze(pitch_fft=True), TypeError, None),
        ("a float channel", lambda: kd.analyze(channel=1.5), TypeError, None),
        ("a size past 32 bits", lambda: kd.analyze(fft=2**40), ValueError, None),
        ("a window that is not text", lambda: kd.analyze(window=3), TypeError, None),
        ("no thread", lambda: kd.analyze(threads=0), ValueError, None),
        ("a float thread count", lambda: kd.analyze(threads=2.5), TypeError, None),
        ("an existing table", lambda: kd.write_table(None, existing), OSError,
         "%s: exists already (use force=True to overwrite it)" % existing),
        ("an existing NumPy table", lambda: kd.write_table(None, corrupt, format="npz"), OSError,
         "%s: exists already (use force=True to overwrite it)" % corrupt),
        ("a hop that does not divide the FFT size",
         lambda: kd.analyze(n_fft=2048, hop_length=500), ValueError,
         "hop_length=500: frames of 2048 samples go in a whole number of hops (overlap = "
         "2048 / hop_length, from 1 to 2048): give a hop that divides 2048, such as 256"),
        ("a hop longer than the frame", lambda: kd.analyze(hop_length=2048), ValueError, None),
        ("no hop", lambda: kd.analyze(hop_length=0), ValueError, None),
        ("a float hop", lambda: kd.analyze(hop_length=256.0), TypeError, None),
        ("fft and n_fft", lambda: kd.analyze(fft=1024, n_fft=2048), TypeError,
         "give fft= or n_fft= (librosa's name for it), not both"),
        ("overlap and hop_length", lambda: kd.analyze(overlap=4, hop_length=256), TypeError,
         "give overlap= or hop_length=, not both (hop_length = fft / overlap)"),
        ("16-bit integer samples", lambda: kd.analyze(one.astype(np.int16), sr=8000), ValueError,
         "samples must be floating-point numbers in -1 … 1, not int16: give samples / 32768, "
         "as a file reader does"),
        ("32-bit integer samples", lambda: kd.analyze(one.astype(np.int32), sr=8000), ValueError,
         "samples must be floating-point numbers in -1 … 1, not int32: give samples / "
         "2147483648, as a file reader does"),
        ("unsigned 8-bit samples", lambda: kd.analyze(one.astype(np.uint8), sr=8000), ValueError,
         "samples must be floating-point numbers in -1 … 1, not uint8: give (samples - 128) / "
         "128, as a file reader does"),
        ("complex samples", lambda: kd.analyze(one.astype(complex), sr=8000), ValueError, None),
        ("a table name of no known format", lambda: kd.write_table(None, tmp / "t.txt"),
         ValueError, "%s: name a .csv, .json, .npz or .parquet file, or give format=" % (
             tmp / "t.txt")),
        ("a format of no known name", lambda: kd.write_table(None, tmp / "t.csv", format="xls"),
         ValueError, None),
    ]


def test_bad_inputs_raise_in_pythons_words(tmp_path):
    for name, call, exception, want in bad_cases(tmp_path):
        with pytest.raises(exception) as caught:
            call()
        message = str(caught.value)
        if isinstance(want, list):
            assert message == kiv_error("analyze", "-q", *want), name
        elif want is not None:
            assert message == want, name
        # No option of the command line: the caller gave keywords.
        assert not re.search(r"(^|[ (])--?[a-z]", message), (name, message)
    # Nothing of a failed call stays behind: the next call works.
    assert kd.analyze(objects=["kiv.spread~"]).frames == 646
    # NumPy's integers are integers.
    assert kd.analyze(objects=["kiv.spread~"], fft=np.int64(2048)).metadata["fft_size"] == 2048


def test_channel_first_arrays_are_refused_unless_said(sounds):
    sr = sounds["sr"]
    stereo = sounds["stereo"][1]  # frames × channels
    want = kd.analyze(stereo, sr=sr).table
    assert np.array_equal(kd.analyze(stereo.T, sr=sr, channels_first=True).table, want,
                          equal_nan=True)
    assert np.array_equal(kd.analyze(stereo, sr=sr, channels_first=False).table, want,
                          equal_nan=True)
    for shape in [(2, 44100), (1, 500), (8, 9)]:
        with pytest.raises(ValueError, match=r"look like channels × frames .*pass samples\.T, or "
                                             r"channels_first=True"):
            kd.analyze(np.zeros(shape), sr=sr)
    # Said outright, a short first axis is frames.
    assert kd.analyze(np.zeros((2, 300)), sr=sr, channels_first=False,
                      objects=["kiv.spread~"]).frames == 1
    # A first axis longer than 8, or not shorter than the second, is frames.
    for shape in [(9, 100), (3, 3)]:
        assert kd.analyze(np.zeros(shape), sr=sr, objects=["kiv.spread~"]).frames == 1


def test_a_result_is_a_dict_of_columns_with_groups():
    pandas = pytest.importorskip("pandas")
    r = kd.analyze(objects=["kiv.mel~", ("kiv.mel~", ["bands 10"]), "kiv.dct",
                            "kiv.freqpeak~ @peaks 6", ("kiv.flatness~", ["freq 100 1000 4000"])])
    assert isinstance(r, dict) and list(r) == r.columns and len(r) == len(r.columns)
    assert r.groups == ["mel", "mel.2", "dct", "peaks", "flatness"]
    for group, shape, first in [("mel", (646, 24), "mel_1"), ("mel.2", (646, 10), "mel.2_1"),
                                ("dct", (646, 24), "dct_1"), ("flatness", (646, 2), "flatness_1")]:
        assert r[group].shape == shape, group
        start = r.columns.index(first)
        assert np.array_equal(r[group], r.table[start:start + shape[1]].T, equal_nan=True)
    peaks = r["peaks"]
    assert peaks.shape == (646, 6, 2)
    for k in range(6):
        assert np.array_equal(peaks[:, k, 0], r["freqpeak_freq_%d" % (k + 1)], equal_nan=True)
        assert np.array_equal(peaks[:, k, 1], r["freqpeak_amp_%d" % (k + 1)], equal_nan=True)
    assert "mel" not in r and r.get("mel") is not None and r.get("nothing") is None
    with pytest.raises(KeyError):
        r["nothing"]

    # pandas and NumPy read it as a table of frames.
    df = pandas.DataFrame(r)
    assert list(df.columns) == r.columns and len(df) == r.frames
    assert np.array_equal(df.to_numpy(), r.table.T, equal_nan=True)
    assert np.asarray(r).shape == (r.frames, len(r.columns))

    # Read-only, and whole through pickle (as Dask moves it).
    for change in (lambda: r.__setitem__("frame", 1), lambda: r.pop("frame"), r.clear,
                   lambda: r.update({})):
        with pytest.raises(TypeError, match="read-only"):
            change()
    with pytest.raises(ValueError):
        r["time"][0] = 1
    again = pickle.loads(pickle.dumps(r))
    assert type(again) is kd.Result and again.columns == r.columns
    assert np.array_equal(again.table, r.table, equal_nan=True)
    assert again.metadata == r.metadata and again.groups == r.groups


def test_to_pandas_indexes_and_metadata():
    pytest.importorskip("pandas")
    r = kd.analyze(objects=["kiv.spread~", "kiv.freqpeak~ @autolength 1"])
    for index, name, dtype in [("frame", "frame", np.int64), ("time", "time", np.float64),
                               (None, None, np.int64)]:
        df = r.to_pandas(index=index)
        assert df.index.name == name and df.index.dtype == dtype, index
        assert df.attrs == r.metadata
        flat = df.reset_index() if index else df
        assert flat["frame"].dtype == np.int64
        assert np.array_equal(flat["time"].to_numpy(), r["time"])
        assert np.array_equal(df["freqpeak_freq_3"].to_numpy(), r["freqpeak_freq_3"],
                              equal_nan=True)
    assert list(r.to_pandas().columns) == r.columns[1:]
    with pytest.raises(ValueError, match="index='frames'"):
        r.to_pandas(index="frames")


def test_summary_leaves_empty_cells_out():
    pytest.importorskip("pandas")
    r = kd.analyze(objects=["kiv.spread~", "kiv.freqpeak~ @autolength 1", "kiv.fund"])
    s = r.summary()
    assert list(s.index) == r.columns[2:] and list(s.columns) == ["mean", "std", "median", "count"]
    for name in ("spread", "fund_pitch", "freqpeak_amp_10"):
        values = r[name][~np.isnan(r[name])]
        assert 0 < len(values) < r.frames or name == "spread"
        assert s.loc[name].tolist() == [np.mean(values), np.std(values), np.median(values),
                                        len(values)], name
    assert s.attrs == r.metadata


def test_the_version_is_kivs():
    assert "kiv " + kd.__version__ == run_kiv("--version")[1].decode().strip()


def test_the_threads_change_nothing_but_the_time(sounds):
    # One thread, the peaks on one of their own, their transforms ahead too.
    path = sounds["mono"][0]
    tables = [kd.analyze(path, fft=256, threads=t).table for t in (1, 2, 4)]
    for table in tables[1:]:
        assert np.array_equal(table, tables[0], equal_nan=True)


def open_descriptors():
    return len(os.listdir("/proc/self/fd"))


def test_many_calls_give_the_same_numbers_and_leave_nothing_open(sounds):
    path = sounds["mono"][0]
    first = kd.analyze(path)
    before = open_descriptors()
    for _ in range(15):
        again = kd.analyze(path)
        assert np.array_equal(again.table, first.table, equal_nan=True)
        with pytest.raises(ValueError):
            kd.analyze(path, objects=["kiv.flux~ @speed 2"])
    assert open_descriptors() == before


def test_calls_from_several_threads_are_serialised_and_agree(sounds):
    path = sounds["stereo"][0]
    want = kd.analyze(path).table
    results, errors = [], []

    def work():
        try:
            results.append(kd.analyze(path).table)
        except Exception as e:  # reported below
            errors.append(e)

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert len(results) == 4
    assert all(np.array_equal(r, want, equal_nan=True) for r in results)


def test_remarks_are_logged(sounds, caplog):
    nan_samples = sounds["mono"][1].copy()
    nan_samples[10:13] = np.nan
    with caplog.at_level("WARNING", logger="kivdescriptors"):
        result = kd.analyze(nan_samples, sr=sounds["sr"], objects=["kiv.spread~"])
    line = "warning: array: 3 samples are NaN or infinite; they were analysed as they are"
    assert result.messages == [line]
    assert line in caplog.messages


def test_the_gil_is_let_go_while_the_frames_run():
    # With a long switch interval a thread that keeps the GIL runs to its
    # end before the main thread gets it back; the main thread's short
    # sleeps hand it back at once. So the main thread counts only while the
    # analysis runs without the GIL.
    import sys
    import time
    interval = sys.getswitchinterval()
    sys.setswitchinterval(30.0)
    try:
        t = threading.Thread(target=kd.analyze, kwargs={"spectrum": True})
        count = 0
        t.start()
        while t.is_alive():
            count += 1
            time.sleep(0.001)
        t.join()
    finally:
        sys.setswitchinterval(interval)
    assert count > 10


def test_kiv_package_is_honoured_and_package_wins_over_it(monkeypatch, tmp_path):
    nowhere = tmp_path / "nowhere"
    monkeypatch.setenv("KIV_PACKAGE", str(nowhere))
    with pytest.raises(FileNotFoundError, match="no kiv.descriptors package at " + str(nowhere)):
        kd.analyze(objects=["kiv.spread~"])
    with pytest.raises(FileNotFoundError, match=str(nowhere)):
        kd.classes()
    own = os.path.join(os.path.dirname(kd.__file__), "package", "kiv.descriptors")
    assert kd.analyze(objects=["kiv.spread~"], package=own).frames == 646


@pytest.mark.skipif(not os.environ.get("KIV_TEST_INSTALLED"),
                    reason="runs against the installed package (scripts/test.sh)")
def test_the_installed_module_needs_nothing_of_the_build_tree():
    here = os.path.dirname(os.path.realpath(kd.__file__))
    assert here == os.path.join(os.path.realpath(sysconfig.get_path("platlib")), "kivdescriptors")
    assert os.path.isfile(os.path.join(here, "py.typed"))
    assert os.path.isfile(os.path.join(here, "_core.pyi"))
    # The host library, the extension and the plug-ins are the module's own.
    assert os.path.realpath(kd._package(None)).startswith(here + os.sep)
    kd.analyze(objects=["kiv.spread~"])
    with open("/proc/self/maps") as f:
        mapped = {line.split()[-1] for line in f if "kiv" in line}
    assert any(p.endswith("/libkivhost.so") for p in mapped)
    assert all(os.path.realpath(p).startswith(here + os.sep) for p in mapped), mapped


def float_wav(path, samples, sr):
    """A mono WAV file of 32-bit floats, NaN and infinities as they are."""
    data = np.asarray(samples, dtype="<f4").tobytes()
    path.write_bytes(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
                     struct.pack("<IHHIIHH", 16, 3, 1, sr, sr * 4, 4, 32) + b"data" +
                     struct.pack("<I", len(data)) + data)


def test_the_json_table_reads_back_as_numbers_with_their_units(sounds, tmp_path):
    pandas = pytest.importorskip("pandas")
    sr = sounds["sr"]
    samples = sounds["mono"][1].copy()
    samples[3000:3100] = np.nan  # the frames over them give NaN
    samples[9000:9100] = np.inf  # and over these an infinite maximum
    float_wav(tmp_path / "nan.wav", samples, sr)
    objects = ["kiv.ampstats~", "kiv.slope~", "kiv.spread~", "kiv.rolloff~",
               "kiv.freqpeak~ @peaks 3", "kiv.fund"]
    result = kd.analyze(tmp_path / "nan.wav", objects=objects)
    assert np.isnan(result["slope"]).any() and np.isinf(result["ampstats_max"]).any()
    kd.write_table(tmp_path / "nan.wav", tmp_path / "nan.json", objects=objects)
    with open(tmp_path / "nan.json") as f:
        table = json.load(f)
    assert "nan" not in (tmp_path / "nan.json").read_text().replace("nan.wav", "")
    df = pandas.DataFrame(table["columns"])
    assert list(df.columns) == result.columns
    for name in result.columns:
        assert np.array_equal(df[name].to_numpy(dtype=np.float64), result[name],
                              equal_nan=True), name
    units = {name: c["unit"] for name, c in table["metadata"]["columns"].items()}
    assert list(units) == result.columns
    for name, unit in [("time", "s"), ("ampstats_max", "magnitude"), ("slope", "power/Hz"),
                       ("spread", "Hz²"), ("rolloff", "Hz"),
                       ("freqpeak_freq_2", "Hz"), ("freqpeak_amp_2", ""), ("fund_pitch", "MIDI")]:
        assert units[name] == unit, name
    described = table["metadata"]["columns"]
    assert "peak 2" in described["freqpeak_freq_2"]["description"]
    assert all(c["description"] for c in described.values())
    assert result.metadata["columns"] == described


def test_the_objects_listed_are_those_with_columns():
    without = kd.analyze(objects=["kiv.spread~", "kiv.energy~"]).metadata["objects"]
    assert without == ["kiv.spread~"]
    assert kd.analyze(spectrum=True, objects=["kiv.spread~", "kiv.energy~"]).metadata[
        "objects"] == ["kiv.spread~", "kiv.energy~"]
    assert not any(o.startswith("kiv.energy~") for o in kd.analyze().metadata["objects"])


def test_every_column_of_the_default_set_has_its_words():
    meta = kd.analyze(spectrum=True, fft=64, pitch_fft=256).metadata
    missing = [name for name, c in meta["columns"].items() if not c["description"]]
    assert not missing


def test_write_table_never_replaces_its_input(sounds, tmp_path):
    source = tmp_path / "s.wav"
    source.write_bytes(sounds["mono"][0].read_bytes())
    os.symlink(source, tmp_path / "link.csv")
    os.link(source, tmp_path / "hard.csv")
    os.link(source, tmp_path / "hard.npz")
    sound = source.read_bytes()
    for output in (source, tmp_path / "." / "s.wav", tmp_path / "link.csv",
                   tmp_path / "hard.csv", tmp_path / "hard.npz"):
        with pytest.raises(ValueError, match="is the input itself"):
            kd.write_table(source, output, force=True)
    assert source.read_bytes() == sound and sorted(os.listdir(tmp_path)) == \
        ["hard.csv", "hard.npz", "link.csv", "s.wav"]


# A thread analyses a sound from a pipe, which the main thread feeds: it
# forks while the thread waits for the rest; the child then calls the
# module.
FORK = """
import os, struct, sys, threading
import kivdescriptors as kd
fifo = sys.argv[1]
os.mkfifo(fifo)
t = threading.Thread(target=kd.analyze, args=(fifo,))
t.start()
sr, data = 16000, 10 * 16000 * 2
pipe = open(fifo, "wb")
pipe.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " +
           struct.pack("<IHHIIHH", 16, 1, 1, sr, sr * 2, 2, 16) + b"data" +
           struct.pack("<I", data) + b"\\x01\\x00" * sr)
pipe.flush()
pid = os.fork()
if pid == 0:
    pipe.close()
    try:
        kd.analyze(objects=["kiv.spread~"])
        print("analysed")
    except RuntimeError as e:
        print(e)
    sys.stdout.flush()
    os._exit(0)
os.waitpid(pid, 0)
pipe.write(b"\\x01\\x00" * 9 * sr)
pipe.close()
t.join()
kd.analyze(objects=["kiv.spread~"])  # the parent goes on as before
"""


def test_a_child_forked_during_a_call_is_told_rather_than_blocked(tmp_path):
    p = subprocess.run([sys.executable, "-c", FORK, str(tmp_path / "slow.wav")],
                       capture_output=True, text=True, timeout=60)
    assert p.returncode == 0, p.stderr
    assert p.stdout.startswith("kivdescriptors cannot be used in this process: it was forked "
                               "while another thread was in a call of the module")


INTERRUPTED = """
import sys, kivdescriptors as kd
try:
    kd.write_table(sys.argv[1], sys.argv[2])
    print("written")
except KeyboardInterrupt:
    print("interrupted")
"""


def test_ctrl_c_stops_a_call_and_leaves_no_output(tmp_path):
    # The analysis reads a pipe that has sent one second of 120; Ctrl-C
    # comes, then the rest, far more than is analysed between two looks
    # for signals.
    sr = 16000
    fifo = tmp_path / "slow.wav"
    os.mkfifo(fifo)
    out = tmp_path / "tables"
    out.mkdir()
    task = subprocess.Popen([sys.executable, "-c", INTERRUPTED, str(fifo), str(out / "t.csv")],
                            stdout=subprocess.PIPE, text=True)
    try:
        with open(fifo, "wb") as pipe:
            data = 120 * sr * 2
            pipe.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " +
                       struct.pack("<IHHIIHH", 16, 1, 1, sr, sr * 2, 2, 16) + b"data" +
                       struct.pack("<I", data) + b"\x01\x00" * sr)
            pipe.flush()
            deadline = time.monotonic() + 60
            while not writing_into(task.pid, out):
                assert task.poll() is None and time.monotonic() < deadline
                time.sleep(0.005)
            task.send_signal(signal.SIGINT)
            with contextlib.suppress(BrokenPipeError):
                pipe.write(b"\x01\x00" * 119 * sr)
        assert task.wait(60) == 0
    finally:
        if task.poll() is None:
            task.kill()
            task.wait()
    assert task.stdout.read() == "interrupted\n"
    assert os.listdir(out) == []


def test_the_voicing_flags_the_frames_beside_the_pitch_it_keeps():
    r = kd.analyze()
    voiced, confidence, pitch = r["voiced"], r["pitch_confidence"], r["fund_pitch"]
    names = r.columns
    assert names.index("voiced") == names.index("fund_amp") + 1
    assert names.index("pitch_confidence") == names.index("voiced") + 1
    assert set(np.unique(voiced)) <= {0.0, 1.0}
    assert np.array_equal(voiced == 1.0, confidence >= 0.25)
    assert not np.any(np.isnan(confidence)) and np.all((confidence >= 0) & (confidence <= 1))
    t = r["time"]
    # The demo: the tone on A4 (0 to 1 s), the noise burst (2 to 2.5 s) and
    # the silence at the end (3.5 s on).
    tone, burst, silence = (t > 0.1) & (t < 0.9), (t > 2.1) & (t < 2.4), t > 3.55
    assert np.all(voiced[tone] == 1.0) and np.all(pitch[tone] == 69)
    assert np.all(voiced[burst] == 0.0) and np.all(voiced[silence] == 0.0)
    assert np.all(confidence[silence] == 0.0)
    # Objects given make no voicing.
    assert "voiced" not in kd.analyze(objects=["kiv.freqpeak~ @autolength 1", "kiv.fund"]).columns

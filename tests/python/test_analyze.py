"""kivdescriptors.analyze and write_table against the kiv program: the same
numbers to the bit, the same files byte for byte, the same errors."""

import json
import os
import threading

import numpy as np
import pytest

import kivdescriptors as kd
from conftest import assert_same_bits, kiv_error, read_csv, run_kiv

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
        for array in (samples, samples.astype(np.float32)):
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


def test_a_failing_write_leaves_no_file(tmp_path):
    bad = tmp_path / "bad.wav"
    bad.write_bytes(b"RIFF not really a sound file at all")
    with pytest.raises(ValueError):
        kd.write_table(bad, tmp_path / "bad.csv")
    assert sorted(os.listdir(tmp_path)) == ["bad.wav"]


def test_to_pandas_keeps_the_columns_and_values():
    pandas = pytest.importorskip("pandas")
    result = kd.analyze(objects=["kiv.spread~", "kiv.freqpeak~ @autolength 1"])
    frame = result.to_pandas()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == result.columns
    assert np.array_equal(frame["freqpeak_freq_3"].to_numpy(), result["freqpeak_freq_3"],
                          equal_nan=True)


def bad_cases(tmp):
    """(name, kiv arguments or None, analyze call, exception)"""
    corrupt = tmp / "corrupt.wav"
    corrupt.write_bytes(b"RIFF\x10\x00\x00\x00WAVEfmt garbage that libsndfile refuses")
    empty = tmp / "empty.wav"
    empty.write_bytes(b"")
    missing = tmp / "missing.wav"
    one = np.zeros(100)
    return [
        ("missing file", [missing], lambda: kd.analyze(missing), FileNotFoundError),
        ("a directory", [tmp], lambda: kd.analyze(tmp), FileNotFoundError),
        ("not a sound file", [corrupt], lambda: kd.analyze(corrupt), ValueError),
        ("an empty file", [empty], lambda: kd.analyze(empty), ValueError),
        ("FFT size", ["--fft", "1000"], lambda: kd.analyze(fft=1000), ValueError),
        ("peak FFT size", ["--pitch-fft", "8"], lambda: kd.analyze(pitch_fft=8), ValueError),
        ("overlap", ["--overlap", "0"], lambda: kd.analyze(overlap=0), ValueError),
        ("window", ["--window", "kaiser"], lambda: kd.analyze(window="kaiser"), ValueError),
        ("input", ["--input", "polar"], lambda: kd.analyze(input="polar"), ValueError),
        ("unknown class", ["-x", "kiv.nothing~"], lambda: kd.analyze(objects=["kiv.nothing~"]),
         ValueError),
        ("unknown attribute", ["-x", "kiv.flux~ @speed 2"],
         lambda: kd.analyze(objects=["kiv.flux~ @speed 2"]), ValueError),
        ("list object without its source", ["-x", "kiv.fund"],
         lambda: kd.analyze(objects=["kiv.fund"]), ValueError),
        ("no such package", ["--package", tmp / "nowhere"],
         lambda: kd.analyze(package=tmp / "nowhere"), FileNotFoundError),
        ("no such channel in an array", None,
         lambda: kd.analyze(np.zeros((100, 2)), sr=8000, channel=3), ValueError),
        ("an empty array", None, lambda: kd.analyze(np.zeros(0), sr=8000), ValueError),
        ("an array without a sample rate", None, lambda: kd.analyze(one), ValueError),
        ("a sample rate of 0", None, lambda: kd.analyze(one, sr=0), ValueError),
        ("integer samples", None, lambda: kd.analyze(one.astype(np.int16), sr=8000), ValueError),
        ("3-D samples", None, lambda: kd.analyze(np.zeros((2, 2, 2)), sr=8000), ValueError),
        ("no object", None, lambda: kd.analyze(objects=[]), ValueError),
    ]


def test_bad_inputs_raise_with_kivs_message(tmp_path):
    for name, kiv_args, call, exception in bad_cases(tmp_path):
        with pytest.raises(exception) as caught:
            call()
        if kiv_args is not None:
            assert str(caught.value) == kiv_error("analyze", "-q", *kiv_args), name
    # Nothing of a failed call stays behind: the next call works.
    assert kd.analyze(objects=["kiv.spread~"]).frames == 646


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
    build_package = os.path.join(os.path.dirname(kd.__file__), "..", "..", "package",
                                 "kiv.descriptors")
    assert kd.analyze(objects=["kiv.spread~"], package=build_package).frames == 646

"""kivdescriptors.frames, send, classes and info: the worked examples of
the kiv program's own tests, and its errors."""

import math

import numpy as np
import pytest

import kivdescriptors as kd
from conftest import CLASSES, kiv_error, run_kiv

# (name, box, frames, keywords, signals per frame: one list per outlet)
FRAME_CASES = [
    ("spread of 0 1 0 1 at sample rate 8", "kiv.spread~", [[0, 1, 0, 1]],
     dict(sr=8, fft=8, input="amp"), [[[1, 1, 1, 1]]]),
    ("energy of real and imaginary parts", "kiv.energy~", [[3, 0, 4, 0], [1, 1]],
     dict(sr=8, fft=8), [[[25, 0]], [[2]]]),
    ("energy of complex bins", "kiv.energy~", [np.array([3 + 4j, 0j])],
     dict(sr=8, fft=8), [[[25, 0]]]),
    ("the hop size reaches the object", "kiv.rolloff~ @rolloff 0.5", [[1, 1, 1, 1]],
     dict(sr=8, fft=4, hop=2, input="amp"), [[[2, 2, 2, 2]]]),
    ("a message sent before the frames", "kiv.flux~", np.array([[3, 0], [0, 4]]),
     dict(sr=8, fft=2, input="amp", messages=["mode 3"]), [[[3, 3]], [[5, 5]]]),
    ("not-a-number and infinities pass through", "kiv.energy~", [[math.nan, math.inf, 0, -math.inf]],
     dict(sr=8, fft=4), [[[math.nan, math.inf]]]),
    ("four statistics on four outlets", "kiv.ampstats~", [[1, 2, 3, 6]],
     dict(sr=8, fft=4, input="amp"), [[[1] * 4, [3] * 4, [6] * 4, [12] * 4]]),
]


@pytest.mark.parametrize("name,box,spectra,keywords,want", FRAME_CASES,
                         ids=[c[0] for c in FRAME_CASES])
def test_frames_worked_examples(name, box, spectra, keywords, want):
    got = kd.frames(box, spectra, **keywords)
    assert len(got) == len(want)
    for frame, signals in zip(got, want):
        assert frame.messages == []
        assert len(frame.signals) == len(signals)
        for a, b in zip(frame.signals, signals):
            np.testing.assert_array_equal(a, np.array(b, dtype=np.float64))


def test_lists_sent_from_the_scheduler_follow_their_frame():
    # 64 bins, all 0 but bin 20: one peak at 10 Hz with amplitude 1 / 64.
    frame = np.zeros(64)
    frame[20] = 1
    got = kd.frames("kiv.freqpeak~ @peaks 4 @autolength 1", [frame, frame], sr=64, fft=64,
                    input="amp")
    assert [f.messages for f in got] == [[kd.Message(0, "list", [10.0, 0.015625])]] * 2
    assert got[0].signals == []


SEND_CASES = [
    ("list slope of five pitches", "kiv.slope", [[60, 62, 64, 65, 67]], {},
     [[(0, "float", [1.7])]]),
    ("one answer per list", "kiv.decrease", [[1, 0.5, 0.25], [2, 2, 2]], {},
     [[(0, "float", [-0.2857142857142857])], [(0, "float", [0.0])]]),
    ("a message before the list", "kiv.dct", [[0]], {"messages": ["fbe 1"]},
     [[(0, "list", [19.538082402181765])]]),
    ("fundamental of four partials", "kiv.fund @freqmin 20 @freqmax 22050",
     [np.array([220, 1, 440, 1, 660, 1, 880, 1])], {}, [[(0, "list", [57.0, 4.0])]]),
    ("a symbol counts as 0", "kiv.slope", [[1, "x", 3]], {}, [[(0, "float", [1.0])]]),
]


@pytest.mark.parametrize("name,box,lists,keywords,want", SEND_CASES,
                         ids=[c[0] for c in SEND_CASES])
def test_send_worked_examples(name, box, lists, keywords, want):
    got = kd.send(box, lists, **keywords)
    assert [[tuple(m) for m in answer] for answer in got] == want


def test_virtual_fundamental_reports_in_order_and_warns_through_the_logger(caplog):
    (answer,) = kd.send("kiv.virtfund", [[200, 300]])
    assert [(m.outlet, m.selector) for m in answer] == [(1, "calculation_time"), (1, "success"),
                                                        (0, "float")]
    assert answer[1].atoms == [1] and abs(answer[2].atoms[0] - 100) < 0.01
    with caplog.at_level("WARNING", logger="kivdescriptors"):
        (limit,) = kd.send("kiv.virtfund @max_iterations 1", [[440, 660]], ints=True)
    assert kd.Message(1, "success", [0]) in limit
    assert any("kiv.virtfund: warning: had to stop, too many iterations" in m
               for m in caplog.messages)


def test_frames_and_send_raise_in_pythons_words(tmp_path):
    power = "the FFT size must be a power of two from 2 to 65536"
    cases = [
        # (name, call, exception, message)
        ("more bins than the FFT size",
         lambda: kd.frames("kiv.energy~", [[1, 2, 3]], sr=8, fft=2, input="amp"), ValueError,
         "frame 0: 3 bins, more than the FFT size 2"),
        ("a message class", lambda: kd.frames("kiv.slope", [[1]], sr=8, fft=8), ValueError,
         "kiv.slope is a message object: send it lists with kivdescriptors.send()"),
        ("an unknown attribute", lambda: kd.frames("kiv.flux~ @speed 2", [[1]], sr=8, fft=8),
         ValueError,
         "kiv.flux~ has no attribute \"speed\" (kivdescriptors.info('kiv.flux~') lists its "
         "attributes)"),
        ("FFT size not a power of two", lambda: kd.frames("kiv.energy~", [[1]], sr=8, fft=6),
         ValueError, "fft=6: " + power),
        ("hop larger than the FFT size",
         lambda: kd.frames("kiv.energy~", [[1]], sr=8, fft=8, hop=9), ValueError,
         "hop=9: the hop size must be a whole number from 1 to the FFT size 8"),
        ("a float hop", lambda: kd.frames("kiv.energy~", [[1]], sr=8, fft=8, hop=2.5), TypeError,
         "hop= takes an integer, not float 2.5"),
        ("a sample rate of 0", lambda: kd.frames("kiv.energy~", [[1]], sr=0, fft=8), ValueError,
         "sr=0: the sample rate must be a positive number"),
        ("unknown input", lambda: kd.frames("kiv.energy~", [[1]], sr=8, fft=8, input="polar"),
         ValueError, "input='polar': use amp or reim"),
        ("an odd count of real and imaginary parts",
         lambda: kd.frames("kiv.energy~", [[1, 1], [1, 2, 3]], sr=8, fft=8), ValueError,
         'frame 1: 3 values; with input="reim" a frame holds n real parts, then n imaginary '
         "parts"),
        ("a signal class", lambda: kd.send("kiv.flux~", [[1, 2]]), ValueError,
         "kiv.flux~ is a signal object: run it on spectral frames with kivdescriptors.frames()"),
        ("an unknown class", lambda: kd.send("kiv.nothing", [[1]]), ValueError,
         'unknown class "kiv.nothing" (kivdescriptors.classes() lists the classes of the '
         "collection)"),
        ("a sample rate past the largest a file holds",
         lambda: kd.frames("kiv.energy~", [[1]], sr=1e300, fft=8), ValueError,
         "sr=1e+300: the sample rate must be from 1 to 2147483647 Hz"),
        ("a sample rate as text", lambda: kd.frames("kiv.energy~", [[1]], sr="8", fft=8),
         TypeError, "sr= takes a number of Hz, not str '8'"),
        ("a bool is no sample rate", lambda: kd.frames("kiv.energy~", [[1]], sr=True, fft=8),
         TypeError, "sr= takes a number of Hz, not bool True"),
        ("None is no atom", lambda: kd.send("kiv.slope", [[1, None]]), TypeError,
         "list 0, atom 1: an atom is a number or a string, not NoneType"),
        ("bytes are no atom", lambda: kd.send("kiv.slope", [[1], [b"x"]]), TypeError,
         "list 1, atom 0: an atom is a number or a string, not bytes"),
        ("a number past any float", lambda: kd.send("kiv.slope", [[10**400]]), ValueError,
         "list 0, atom 0: 10000000000000000000000000000000... (401 characters) is beyond the "
         "range of a float atom"),
        ("a string that is not Unicode", lambda: kd.send("kiv.slope", [["\udcff"]]), ValueError,
         "list 0, atom 0: a string that is not valid Unicode (a lone surrogate)"),
        ("an integer past 64 bits", lambda: kd.send("kiv.slope", [[2**70]], ints=True),
         ValueError, "list 0, atom 0: 1180591620717411303424 is beyond the 64-bit range of an "
         "integer atom"),
        ("a package that is not there", lambda: kd.send("kiv.slope", [[1]], package=tmp_path),
         FileNotFoundError,
         "no kiv.descriptors package at %s (its externals and extensions folders are missing; "
         "give package= or set KIV_PACKAGE)" % tmp_path),
    ]
    for name, call, exception, message in cases:
        with pytest.raises(exception) as caught:
            call()
        assert str(caught.value) == message, name
    # The program takes the same sample rates.
    assert kiv_error("frames", "kiv.spread~", "--sr", "1e300", "--fft", "8") == \
        "--sr: the sample rate must be from 1 to 2147483647 Hz, not 1e+300"


def test_classes_and_info_are_kiv_infos():
    listed = kd.classes()
    assert [c.name for c in listed] == [c["name"] for c in CLASSES]
    assert any(c.name == "kiv.virtfund" and c.kind == "message" and c.built for c in listed)
    _, out, _ = run_kiv("info")
    for c, line in zip(listed, out.decode().splitlines()):
        assert line.split()[:2] == [c.name, c.kind]
        assert c.summary in line
    for name in ("kiv.flux~", "kiv.fund"):
        assert kd.info(name) == run_kiv("info", name)[1].decode()
    with pytest.raises(ValueError, match="unknown class"):
        kd.info("kiv.nothing")

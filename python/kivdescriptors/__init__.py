"""kivdescriptors: the kiv.descriptors collection from Python and NumPy.

Eighteen audio-descriptor objects for the Max/MSP host, written in C++, run
here through the project's stand-in host: the same plug-in files and the
same analysis code as the ``kiv`` program, so every number is the objects'
own and equals, to the last bit, what ``kiv analyze`` writes.

After the README's first command (``scripts/kiv``), with
``PYTHONPATH=build/python`` and Debian's ``/usr/bin/python3``::

    import kivdescriptors as kd
    r = kd.analyze("song.wav")                # or kd.analyze(None): the demo sound
    r.columns[:4]                             # ['frame', 'time', 'ampstats_min', ...]
    r["time"], r["spread"]                    # NumPy float64 arrays, one value per frame
    r.metadata["fft_size"]                    # as in the JSON table of kiv analyze
    df = r.to_pandas()                        # when pandas is installed

    samples = numpy.zeros((44100, 2), numpy.float32)
    kd.analyze(samples, sr=44100, fft=2048, channel=1)

Functions
---------
analyze(source, *, sr=None, fft=1024, pitch_fft=4096, overlap=4, window="hann",
        input="reim", channel=None, objects=None, spectrum=False, package=None)
    The whole collection (or the objects given) over a sound file, a NumPy
    array of samples or the built-in demo sound: a Result that maps every
    column of the kiv CSV table to a float64 array (NaN where the CSV cell
    is empty).
write_table(source, output, *, format="csv", force=False, ...)
    The table written as ``kiv analyze -o`` writes it, byte for byte, whole
    or not at all.
frames(box, spectra, *, sr, fft, hop=None, messages=(), input="reim", package=None)
    One signal object inside a container on spectral frames (kiv frames).
send(box, lists, *, messages=(), ints=False, package=None)
    Lists to one message object (kiv send).
classes(package=None), info(name, package=None)
    The classes of the collection, and one class's inlets, outlets and
    attributes (kiv info).
kivdescriptors.corpus.analyze(files, out_dir, *, client=None, ...)
    Many files on a Dask cluster, one table file per sound file (see
    help(kivdescriptors.corpus)).

Settings
--------
They are those of ``kiv analyze``: ``fft`` a power of two from 16 to 65536;
``pitch_fft`` the FFT size of every kiv.freqpeak~ (the peak columns and the
pitches taken from them), same hop, frames centred on the same times;
``overlap`` K from 1 to ``fft`` (hop = fft / K); ``window`` hann, rect,
hamming or blackman; ``input`` "reim" (real and imaginary parts on both
inlets) or "amp" (magnitudes on the left inlet); ``channel`` K picks one
channel (from 1), else the channels are averaged; ``objects`` replaces the
default set: a list of box texts ("kiv.flux~ @mode 3") or of (box text,
[messages]) pairs, the messages sent after creation as ``-m`` does;
``spectrum`` adds the per-bin power of kiv.energy~. The README of the
project describes every column.

The plug-ins come from the package folder of the build
(``build/package/kiv.descriptors``), or from ``package=`` or the environment
variable ``KIV_PACKAGE``, as with ``kiv --package``.

What the module guarantees
--------------------------
- The same numbers as ``kiv analyze``: the module links the program's own
  library and takes the values from the analysis itself, not from text. A
  NumPy array gives the same table as the same samples in a file.
- Errors raise, with the message kiv prints: FileNotFoundError for a
  missing or unreadable input or package, ValueError for bad settings, box
  texts, messages or data (a file libsndfile cannot read), OSError when an
  output cannot be written, RuntimeError for a failure of the host. Never a
  partial result.
- The GIL is released while frames are computed. The stand-in host is one
  per process: calls from several threads run one after another; use
  several processes (kivdescriptors.corpus does) to run in parallel.
- Every call builds its host and frees all of it (objects, clocks, buffers,
  open files) before it returns: many calls in one long-lived process give
  the same numbers each time and leave nothing behind.
- What kiv prints on stderr (notes, warnings, the objects' console lines)
  goes to the logger "kivdescriptors" of the logging module.
"""

import collections
import collections.abc
import json
import logging
import os

import numpy as np

from . import _core

__all__ = ["analyze", "write_table", "frames", "send", "classes", "info", "Result", "Frame",
           "Message", "ClassInfo"]

_log = logging.getLogger("kivdescriptors")

Message = collections.namedtuple("Message", "outlet selector atoms")
Message.__doc__ = """A message an object sent: outlet (0 at the left), selector ("list",
"float", or another such as "calculation_time") and atoms (int, float or str)."""

Frame = collections.namedtuple("Frame", "signals messages")
Frame.__doc__ = """What one frame gave: signals, one float64 array of n values per signal
outlet, and messages, the Messages the object sent during the frame."""

ClassInfo = collections.namedtuple("ClassInfo", "name kind summary built")
ClassInfo.__doc__ = """A class of the collection: name, kind ("signal" or "message"), a
one-line summary, and whether its plug-in file is in the package."""


def _package(package):
    """The package folder: package=, else KIV_PACKAGE, else the build's."""
    if package:
        return os.fspath(package)
    env = os.environ.get("KIV_PACKAGE")
    if env:
        return env
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "package", "kiv.descriptors"))


def _objects(objects):
    """[(box, [messages])] from box texts and (box, messages) pairs."""
    if objects is None:
        return []
    if isinstance(objects, (str, bytes)):
        raise TypeError("objects= takes a list of box texts, not one string")
    specs = []
    for item in objects:
        if isinstance(item, str):
            specs.append((item, []))
        else:
            box, messages = item
            if isinstance(messages, str):
                messages = [messages]
            specs.append((str(box), [str(m) for m in messages]))
    if not specs:
        raise ValueError("no object to run")
    return specs


def _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum, package):
    return {
        "fft": int(fft),
        "pitch_fft": int(pitch_fft),
        "overlap": int(overlap),
        "window": str(window),
        "input": str(input),
        "channel": None if channel is None else int(channel),
        "objects": _objects(objects),
        "spectrum": bool(spectrum),
        "package": _package(package),
    }


def _samples(source, sr):
    """The samples of an array source, frames × channels, float64."""
    array = np.asarray(source)
    if array.dtype not in (np.float32, np.float64):
        raise ValueError(
            "samples must be float32 or float64 in -1 … 1, not %s (divide 16-bit integers by 32768)"
            % array.dtype)
    if array.ndim not in (1, 2):
        raise ValueError("samples must be 1-D, or 2-D frames × channels, not %d-D" % array.ndim)
    if sr is None:
        raise ValueError("an array of samples needs sr=, its sample rate")
    return np.ascontiguousarray(array, dtype=np.float64), float(sr)


def _say(lines):
    for line in lines:
        _log.warning("%s", line)


class Result(collections.abc.Mapping):
    """The table of one analysis, as kiv analyze writes it.

    A read-only mapping from every column name of the CSV table, "frame" and
    "time" included, to a float64 NumPy array with one value per frame (NaN
    where the CSV cell is empty: the object sent nothing for that frame).

    columns   the column names in table order
    metadata  a dict, as the "metadata" of kiv's JSON table (file, sample
              rate, FFT and hop size, window, channel, input, objects,
              number of frames, time convention, version)
    messages  the lines kiv would print on stderr after the run
    table     the whole table as one array, columns × frames
    frames    the number of frames
    """

    def __init__(self, columns, table, metadata, messages):
        self._columns = list(columns)
        self._index = {name: i for i, name in enumerate(self._columns)}
        table.setflags(write=False)
        self._table = table
        self._metadata = metadata
        self._messages = list(messages)

    def __getitem__(self, name):
        return self._table[self._index[name]]

    def __iter__(self):
        return iter(self._columns)

    def __len__(self):
        return len(self._columns)

    @property
    def columns(self):
        """The column names in table order."""
        return list(self._columns)

    @property
    def metadata(self):
        """The metadata of the JSON table, as a dict."""
        return dict(self._metadata)

    @property
    def messages(self):
        """The lines kiv would print on stderr after the run (also logged)."""
        return list(self._messages)

    @property
    def table(self):
        """The table as one read-only float64 array, columns × frames."""
        return self._table

    @property
    def frames(self):
        """The number of frames (rows of the table)."""
        return self._table.shape[1]

    def to_pandas(self):
        """The table as a pandas DataFrame, one column per table column, in
        table order. Needs pandas (Debian python3-pandas)."""
        import pandas
        return pandas.DataFrame({name: self[name] for name in self._columns},
                                columns=self._columns)

    def __repr__(self):
        return "<kivdescriptors.Result: %s, %d frames, %d columns>" % (
            self._metadata.get("file"), self.frames, len(self._columns))


def _run(source, sr, settings, output=None, format="", force=False, collect=True):
    if source is None:
        if sr is not None:
            raise ValueError("sr= goes with an array of samples; the demo sound has its own")
        return _core.analyze(None, None, 0.0, settings, output, format, force, collect)
    if isinstance(source, (str, bytes, os.PathLike)):
        if sr is not None:
            raise ValueError("sr= goes with an array of samples; a file gives its own")
        path = os.fsdecode(os.fspath(source))
        return _core.analyze(path, None, 0.0, settings, output, format, force, collect)
    samples, rate = _samples(source, sr)
    return _core.analyze(None, samples, rate, settings, output, format, force, collect)


def analyze(source=None, *, sr=None, fft=1024, pitch_fft=4096, overlap=4, window="hann",
            input="reim", channel=None, objects=None, spectrum=False, package=None):
    """Analyses a sound with the collection, as ``kiv analyze`` does.

    source   a path (any format libsndfile reads), a NumPy array of samples
             (1-D, or 2-D frames × channels; float32 or float64, with sr=),
             or None for the built-in demo sound
    sr       the sample rate of an array, in Hz
    fft, pitch_fft, overlap, window, input, channel, objects, spectrum
             the settings of kiv analyze (--fft, --pitch-fft, --overlap,
             --window, --input, --channel, -x/-m, --spectrum); objects is a list of
             box texts or (box text, [messages]) pairs
    package  the package folder of the plug-ins (default: KIV_PACKAGE, else
             the build's)

    Returns a Result: result["spread"], result.columns, result.metadata,
    result.to_pandas(). Every value is the one kiv analyze writes into its
    CSV table for the same settings, to the bit.

    Raises FileNotFoundError (input or package missing or unreadable),
    ValueError (bad settings, box text, message or data), RuntimeError (a
    failure of the host), each with kiv's message. The GIL is released
    while the frames run; calls from several threads are serialised (one
    host per process).
    """
    settings = _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum,
                         package)
    out = _run(source, sr, settings)
    _say(out["remarks"])
    return Result(out["columns"], out["table"], json.loads(out["metadata"]), out["remarks"])


def write_table(source, output, *, format="csv", force=False, fft=1024, pitch_fft=4096,
                overlap=4, window="hann", input="reim", channel=None, objects=None,
                spectrum=False, package=None):
    """Analyses a sound file and writes its table as ``kiv analyze -o``
    does, with the program's own CSV or JSON writer: the file is
    byte-identical to kiv's, written under a temporary name and renamed
    when complete (nothing is left behind on a failure). An existing output
    is kept, with an OSError, unless force is set. Returns a dict: frames (the number of rows) and
    messages (what kiv would print on stderr). Takes the settings of
    analyze(); the same exceptions. Serialised like analyze()."""
    if format not in ("csv", "json"):
        raise ValueError("--format %s: use csv or json" % format)
    settings = _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum,
                         package)
    out = _run(source, None, settings, os.fspath(output), format, force, False)
    _say(out["remarks"])
    return {"frames": out["frames"], "messages": out["remarks"]}


def _log_console(lines):
    """The objects' console lines: warnings and errors at WARNING, posts at INFO."""
    for line in lines:
        serious = ": warning: " in line or ": error: " in line
        _log.log(logging.WARNING if serious else logging.INFO, "%s", line)


def _frame_values(frame, input):
    row = np.asarray(frame)
    if row.ndim != 1:
        raise ValueError("a frame must be 1-D, not %d-D" % row.ndim)
    if np.iscomplexobj(row):
        if input != "reim":
            raise ValueError("complex bins go with input=\"reim\"")
        return np.concatenate([row.real, row.imag]).astype(np.float64)
    return row.astype(np.float64)


def frames(box, spectra, *, sr, fft, hop=None, messages=(), input="reim", package=None):
    """Runs one signal object inside a container on spectral frames, as
    ``kiv frames`` does.

    box      the box text, "kiv.spread~" or "kiv.flux~ @mode 3"
    spectra  the frames, one after another: a 2-D array (one row per frame)
             or a sequence of 1-D arrays (n may change from frame to frame,
             up to fft). With input="reim" a row holds n real parts then n
             imaginary parts, or n complex bins; with input="amp" n
             magnitudes for the left inlet
    sr, fft, hop
             the sample rate and the container's FFT size (a power of two
             from 2 to 65536) and hop size (1 to fft, default fft)
    messages messages sent after creation, before the DSP set-up

    Returns a list with one Frame per frame: signals (one float64 array of
    n values per signal outlet) and messages (Message tuples: outlet,
    selector, atoms), after the scheduler ran. The object's console lines
    go to the "kivdescriptors" logger. Raises as analyze() does;
    serialised like it.
    """
    rows = [_frame_values(f, input) for f in spectra]
    notes, console, results = _core.frames(str(box), rows, float(sr), int(fft),
                                           None if hop is None else int(hop),
                                           [str(m) for m in messages], str(input),
                                           _package(package))
    _say("note: " + n for n in notes)
    _log_console(console)
    out = []
    for signals, sent, console in results:
        _log_console(console)
        out.append(Frame(signals, [Message(*m) for m in sent]))
    return out


def send(box, lists, *, messages=(), ints=False, package=None):
    """Sends lists to one message object, as ``kiv send`` does.

    box      the box text, "kiv.slope" or "kiv.fund @freqmin 20"
    lists    a sequence of lists, each sent in turn to the left inlet: a
             list of numbers (float atoms; with ints=True, integers become
             integer atoms) and strings (symbols)
    messages messages sent after creation, before the lists

    Returns one list of Messages per list sent (outlet, selector, atoms),
    in the order the object sent them. The object's console lines go to
    the "kivdescriptors" logger. Raises as analyze() does (a list the host
    refuses is a ValueError); serialised like it.
    """
    if isinstance(lists, (str, bytes)):
        raise TypeError("lists= takes a sequence of lists")
    notes, results = _core.send(str(box), lists, [str(m) for m in messages], bool(ints),
                                _package(package))
    _say("note: " + n for n in notes)
    out = []
    for sent, console in results:
        _log_console(console)
        out.append([Message(*m) for m in sent])
    return out


def classes(package=None):
    """The eighteen classes of the collection, as ``kiv info`` lists them:
    ClassInfo tuples (name, kind, summary, built)."""
    return [ClassInfo(*c) for c in _core.classes(_package(package))]


def info(name, package=None):
    """What ``kiv info NAME`` prints about a class: its inlets and outlets
    with their assist texts and its attributes, as the plug-in registered
    them. Raises ValueError for an unknown class."""
    return _core.info(str(name), _package(package))

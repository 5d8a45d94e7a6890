"""kivdescriptors: the kiv.descriptors collection from Python and NumPy.

The audio-descriptor objects of kiv.descriptors for the Max/MSP host,
written in C++, run here through the project's stand-in host: the same
plug-in files and the same analysis code as the ``kiv`` program, so every
number is the objects' own and equals, to the last bit, what ``kiv
analyze`` writes.

Installed with ``pip install --no-build-isolation .`` from the project's
folder (see its README), or run from the build tree with
``PYTHONPATH=build/python``::

    import kivdescriptors as kd
    r = kd.analyze("song.wav")                # or kd.analyze(): the demo sound
    r.columns[:4]                             # ['frame', 'time', 'ampstats_min', ...]
    r["time"], r["spread"]                    # NumPy float64 arrays, one value per frame
    r["mel"], r["peaks"]                      # frames × bands; frames × slots × (freq, amp)
    r.metadata["fft_size"]                    # as in the JSON table of kiv analyze
    df = r.to_pandas(index="time")            # or pandas.DataFrame(r); needs pandas
    r.summary()                               # mean, std, median of each descriptor

    samples = numpy.zeros((44100, 2), numpy.float32)     # frames × channels
    kd.analyze(samples, sr=44100, fft=2048, channel=1)
    kd.analyze(stereo, sr=sr, channels_first=True)       # librosa's (2, n) layout

Functions
---------
analyze(source=None, *, sr=None, channels_first=None, fft=1024, pitch_fft=4096,
        overlap=4, window="hann", input="reim", channel=None, objects=None,
        spectrum=False, package=None, threads=None)
    The whole collection (or the objects given) over a sound file, a NumPy
    array of samples or the built-in demo sound: a Result, a dict from every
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
kivdescriptors.corpus.analyze(files, out_dir, *, client=None, ...) and
kivdescriptors.corpus.load(out_dir)
    Many files on a Dask cluster, one table file per sound file, and the
    tables loaded back as one DataFrame (see help(kivdescriptors.corpus)).

Settings
--------
They are those of ``kiv analyze``: ``fft`` a power of two from 16 to 65536;
``pitch_fft`` the FFT size of every kiv.freqpeak~ (the peak columns and the
pitches taken from them), same hop, frames centred on the same times;
``overlap`` K from 1 to ``fft`` (hop = fft / K); ``window`` "hann", "rect",
"hamming" or "blackman"; ``input`` "reim" (real and imaginary parts on both
inlets) or "amp" (magnitudes on the left inlet); ``channel`` K picks one
channel (from 1), else the channels are averaged; ``objects`` replaces the
default set: a list of box texts ("kiv.flux~ @mode 3") or of (box text,
[messages]) pairs, the messages sent after creation; ``spectrum`` adds the
per-bin power of kiv.energy~. Sizes and counts are integers (a float is a
TypeError). The README of the project describes every column.

The plug-ins come from the package folder inside the module
(``kivdescriptors/package/kiv.descriptors``, in the build tree a link to the
build's package), or from ``package=`` or the environment variable
``KIV_PACKAGE``.

What the module guarantees
--------------------------
- The same numbers as ``kiv analyze``: the module links the program's own
  library and takes the values from the analysis itself, not from text. A
  NumPy array gives the same table as the same samples in a file.
- Errors raise, with kiv's message in Python's words (``fft=1000: ...``
  where kiv says ``--fft 1000: ...``): FileNotFoundError for a missing or
  unreadable input or package, ValueError for bad settings, box texts,
  messages or data (a file libsndfile cannot read), TypeError for a size
  that is not an integer, OSError when an output cannot be written,
  RuntimeError for a failure of the host. Never a partial result.
- The GIL is released while frames are computed. The stand-in host is one
  per process: calls from several threads run one after another; use
  several processes (kivdescriptors.corpus does) to run in parallel. A
  process forked while another thread was in a call cannot use the module
  (RuntimeError): start processes with multiprocessing's "spawn" or
  "forkserver" method, or fork between calls.
- Ctrl-C (or any signal handler that raises) stops a call in the main
  thread within a fraction of a second, its outputs not made.
- A table being written has no name until it is complete, where the file
  system allows it: a killed process leaves nothing behind.
- Every call builds its host and frees all of it (objects, clocks, buffers,
  open files) before it returns: many calls in one long-lived process give
  the same numbers each time and leave nothing behind.
- What kiv prints on stderr (notes, warnings, the objects' console lines)
  goes to the logger "kivdescriptors" of the logging module.
"""

from __future__ import annotations

import copy
import json
import logging
import numbers
import operator
import os
import re
from typing import TYPE_CHECKING, Any, Iterable, NamedTuple, Optional, Sequence, Union

import numpy as np

from . import _core

if TYPE_CHECKING:
    import pandas

__version__: str = _core.__version__

__all__ = ["analyze", "write_table", "frames", "send", "classes", "info", "Result", "Frame",
           "Message", "ClassInfo", "__version__"]

_log = logging.getLogger("kivdescriptors")

Source = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", np.ndarray, None]
Objects = Optional[Iterable[Union[str, "tuple[str, Union[str, Sequence[str]]]"]]]
Atom = Union[int, float, str]


class Message(NamedTuple):
    """A message an object sent: outlet (0 at the left), selector ("list",
    "float", or another such as "calculation_time") and atoms (int, float or
    str)."""
    outlet: int
    selector: str
    atoms: list[Atom]


class Frame(NamedTuple):
    """What one frame gave: signals, one float64 array of n values per signal
    outlet, and messages, the Messages the object sent during the frame."""
    signals: list[np.ndarray]
    messages: list[Message]


class ClassInfo(NamedTuple):
    """A class of the collection: name, kind ("signal" or "message"), a
    one-line summary, and whether its plug-in file is in the package."""
    name: str
    kind: str
    summary: str
    built: bool


def _package(package: Optional[Union[str, os.PathLike[str]]]) -> str:
    """The package folder: package=, else KIV_PACKAGE, else the module's."""
    if package:
        return os.fspath(package)
    env = os.environ.get("KIV_PACKAGE")
    if env:
        return env
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "package", "kiv.descriptors")


# kiv's messages name its command-line options; a Python caller reads the
# keywords it gave.
_PYTHON_WORDS = [
    (re.compile(r"--(fft|pitch-fft|overlap|channel|hop|threads) (-?\d+):"),
     lambda m: "%s=%s:" % (m.group(1).replace("-", "_"), m.group(2))),
    (re.compile(r"--(window|input) (.*?): use "), lambda m: "%s=%r: use " % m.groups()),
    (re.compile(r"--sr: "), lambda m: "sr: "),
    (re.compile(r"use --package DIR or KIV_PACKAGE"), lambda m: "give package= or set KIV_PACKAGE"),
    (re.compile(r"use --force to overwrite it"), lambda m: "use force=True to overwrite it"),
    (re.compile(r"give one before it \(-x [^)]*\)"), lambda m: "give one before it in objects="),
    (re.compile(r'\(-m "NAME VALUES"\)'),
     lambda m: '(objects=[(box, ["NAME VALUES"])])'),
    (re.compile(r"\(kiv info (\S+) lists its attributes\)"),
     lambda m: "(kivdescriptors.info(%r) lists its attributes)" % m.group(1)),
    (re.compile(r"with --input reim a line holds"), lambda m: 'with input="reim" a frame holds'),
    (re.compile(r"\(kiv info lists the classes"), lambda m: "(kivdescriptors.classes() lists the classes"),
    (re.compile(r"with kiv (send|frames)$"), lambda m: "with kivdescriptors.%s()" % m.group(1)),
]


def _python_words(text: str) -> str:
    for pattern, words in _PYTHON_WORDS:
        text = pattern.sub(words, text)
    return text


def _call(function: Any, *args: Any) -> Any:
    """A function of _core, its failures raised again in Python's words."""
    try:
        return function(*args)
    except (ValueError, OSError) as e:
        text = _python_words(str(e))
        if text == str(e):
            raise
        try:
            again = type(e)(text)
        except Exception:  # an exception type that takes other arguments
            raise e from None
        raise again from None


def _integer(name: str, value: Any) -> int:
    """A size or count: an int or a NumPy integer, never a float or a bool."""
    if isinstance(value, (bool, np.bool_)) or not hasattr(type(value), "__index__"):
        raise TypeError("%s= takes an integer, not %s %r" % (name, type(value).__name__, value))
    number = operator.index(value)
    if not -2**31 <= number < 2**31:
        raise ValueError("%s=%d: out of range" % (name, number))
    return number


def _text(name: str, value: Any) -> str:
    if not isinstance(value, str):
        raise TypeError("%s= takes a string, not %s %r" % (name, type(value).__name__, value))
    return value


def _objects(objects: Objects) -> list[tuple[str, list[str]]]:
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
        raise ValueError("objects=[]: no object to run")
    return specs


def _settings(fft: Any, pitch_fft: Any, overlap: Any, window: Any, input: Any, channel: Any,
              objects: Objects, spectrum: Any, package: Any,
              threads: Any = None) -> dict[str, Any]:
    return {
        "fft": _integer("fft", fft),
        "pitch_fft": _integer("pitch_fft", pitch_fft),
        "overlap": _integer("overlap", overlap),
        "window": _text("window", window),
        "input": _text("input", input),
        "channel": None if channel is None else _integer("channel", channel),
        "objects": _objects(objects),
        "spectrum": bool(spectrum),
        "package": _package(package),
        "threads": None if threads is None else _integer("threads", threads),
    }


# A 2-D array whose first axis is this short, and shorter than its second,
# is channels × frames far more often than frames × channels.
_MOST_CHANNELS_FIRST = 8


def _samples(source: Any, sr: Any, channels_first: Optional[bool]) -> tuple[np.ndarray, float]:
    """The samples of an array source, frames × channels, float64."""
    array = np.asarray(source)
    # Either byte order: the copy below is in the machine's own.
    if array.dtype.kind != "f" or array.dtype.itemsize not in (4, 8):
        raise ValueError(
            "samples must be float32 or float64 in -1 … 1, not %s (divide 16-bit integers by 32768)"
            % array.dtype.name)
    if array.ndim not in (1, 2):
        raise ValueError("samples must be 1-D, or 2-D frames × channels, not %d-D" % array.ndim)
    if array.ndim == 2:
        if channels_first:
            array = array.T
        elif (channels_first is None and array.shape[0] < array.shape[1]
              and array.shape[0] <= _MOST_CHANNELS_FIRST):
            raise ValueError(
                "samples of shape %s look like channels × frames (as librosa's mono=False gives): "
                "pass samples.T, or channels_first=True; channels_first=False takes them as %d "
                "frames of %d channels" % ((array.shape,) + array.shape))
    if sr is None:
        raise ValueError("an array of samples needs sr=, its sample rate")
    return np.ascontiguousarray(array, dtype=np.float64), _sample_rate(sr)


def _say(lines: Iterable[str]) -> None:
    for line in lines:
        _log.warning("%s", line)


_NUMBERED = re.compile(r"^(.+)_([1-9][0-9]*)$")


def _groups(columns: Sequence[str]) -> dict[str, tuple[int, int, int]]:
    """The columns that belong together, by name: bands "mel_1" … "mel_24"
    as "mel" and peak pairs "freqpeak_freq_1", "freqpeak_amp_1", … as
    "peaks" ("mel.2", "peaks.2" for a class given twice), each (first
    column, count, columns per item)."""
    groups = {}
    i = 0
    while i < len(columns):
        m = _NUMBERED.match(columns[i])
        if not m or m.group(2) != "1":
            i += 1
            continue
        base = m.group(1)
        if base.endswith("_freq"):
            owner = base[:-len("_freq")]
            count = 0
            while (i + 2 * count + 1 < len(columns)
                   and columns[i + 2 * count] == "%s_freq_%d" % (owner, count + 1)
                   and columns[i + 2 * count + 1] == "%s_amp_%d" % (owner, count + 1)):
                count += 1
            if count:
                name = "peaks" + owner[len("freqpeak"):] if owner.startswith("freqpeak") else \
                    owner + "_peaks"
                groups[name] = (i, count, 2)
                i += 2 * count
                continue
        count = 0
        while i + count < len(columns) and columns[i + count] == "%s_%d" % (base, count + 1):
            count += 1
        groups[base] = (i, count, 1)
        i += count
    return groups


class Result(dict):
    """The table of one analysis, as kiv analyze writes it.

    A read-only dict from every column name of the CSV table, "frame" and
    "time" included, to a float64 NumPy array with one value per frame (NaN
    where the CSV cell is empty: the object sent nothing for that frame), so
    that pandas.DataFrame(result) is the table. Its length is the number of
    columns, as for any dict; frames is the number of rows.

    Columns that belong together are also given by name as one array,
    frames × bands: result["mel"], result["bark"], result["dct"],
    result["flatness"], result["energy"] (with spectrum=True), and
    result["peaks"], frames × slots × 2 (frequency, amplitude). groups lists
    the names; they are not keys of the dict.

    columns   the column names in table order
    metadata  a dict, as the "metadata" of kiv's JSON table (file, sample
              rate, FFT and hop size, window, channel, input, objects,
              number of frames, time convention, version)
    messages  the lines kiv would print on stderr after the run
    table     the whole table as one array, columns × frames
    frames    the number of frames

    numpy.asarray(result) is the table as frames × columns, as for a
    DataFrame. to_pandas() and summary() need pandas.
    """

    def __init__(self, columns: Sequence[str], table: np.ndarray, metadata: dict[str, Any],
                 messages: Sequence[str]) -> None:
        table.setflags(write=False)
        super().__init__(zip(columns, table))
        self._columns = list(columns)
        self._table = table
        self._metadata = metadata
        self._messages = list(messages)
        self._groups = _groups(self._columns)

    def __getitem__(self, name: str) -> np.ndarray:
        if dict.__contains__(self, name):
            return dict.__getitem__(self, name)
        if name in self._groups:
            first, count, width = self._groups[name]
            block = self._table[first:first + count * width]
            if width == 1:
                return block.T
            return block.reshape(count, width, -1).transpose(2, 0, 1)
        raise KeyError(name)

    def get(self, name: str, default: Any = None) -> Any:
        try:
            return self[name]
        except KeyError:
            return default

    def _read_only(self, *args: Any, **kwargs: Any) -> Any:
        raise TypeError("a Result is read-only; copy it with dict(result)")

    __setitem__ = __delitem__ = clear = pop = popitem = setdefault = update = _read_only
    __ior__ = _read_only

    def __reduce__(self) -> Any:
        return (Result, (self._columns, self._table, self._metadata, self._messages))

    def __copy__(self) -> Result:
        return self

    def __deepcopy__(self, memo: dict[int, Any]) -> Result:
        return Result(self._columns, self._table.copy(), copy.deepcopy(self._metadata, memo),
                      self._messages)

    def __array__(self, dtype: Any = None) -> np.ndarray:
        frames_by_columns = self._table.T
        return frames_by_columns if dtype is None else frames_by_columns.astype(dtype)

    @property
    def columns(self) -> list[str]:
        """The column names in table order."""
        return list(self._columns)

    @property
    def groups(self) -> list[str]:
        """The names of the columns that belong together ("mel", "peaks", ...)."""
        return list(self._groups)

    @property
    def metadata(self) -> dict[str, Any]:
        """The metadata of the JSON table, as a dict."""
        return copy.deepcopy(self._metadata)

    @property
    def messages(self) -> list[str]:
        """The lines kiv would print on stderr after the run (also logged)."""
        return list(self._messages)

    @property
    def table(self) -> np.ndarray:
        """The table as one read-only float64 array, columns × frames."""
        return self._table

    @property
    def frames(self) -> int:
        """The number of frames (rows of the table)."""
        return int(self._table.shape[1])

    def to_pandas(self, index: Optional[str] = "frame") -> pandas.DataFrame:
        """The table as a pandas DataFrame, one column per table column, in
        table order, with the metadata (the settings among them) in its
        attrs. "frame" is an int64 column; index="frame" (the default) makes
        it the index, index="time" makes "time" the index, index=None leaves
        a RangeIndex. Needs pandas (Debian python3-pandas)."""
        import pandas
        if index not in ("frame", "time", None):
            raise ValueError("index=%r: use \"frame\", \"time\" or None" % (index,))
        df = pandas.DataFrame(self._table[1:].T, columns=self._columns[1:], copy=True)
        df.insert(0, "frame", self._table[0].astype(np.int64))
        if index is not None:
            df = df.set_index(index)
        df.attrs = self.metadata
        return df

    def summary(self) -> pandas.DataFrame:
        """Mean, standard deviation (of the frames themselves: divided by
        their count), median and count of the frames that have a value, for
        every column but "frame" and "time"; empty cells are left out. A
        pandas DataFrame, one row per column, with the metadata in its
        attrs."""
        import pandas
        names = [c for c in self._columns if c not in ("frame", "time")]
        rows = []
        for name in names:
            column = self[name]
            values = column[~np.isnan(column)]
            if len(values):
                rows.append((np.mean(values), np.std(values), np.median(values), len(values)))
            else:  # the object never sent a value
                rows.append((np.nan, np.nan, np.nan, 0))
        df = pandas.DataFrame(rows, columns=["mean", "std", "median", "count"],
                              index=pandas.Index(names, name="column"))
        df.attrs = self.metadata
        return df

    def __repr__(self) -> str:
        return "<kivdescriptors.Result: %s, %d frames, %d columns>" % (
            self._metadata.get("file"), self.frames, len(self._columns))


def _run(source: Source, sr: Any, channels_first: Optional[bool], settings: dict[str, Any],
         output: Optional[str] = None, format: str = "", force: bool = False,
         collect: bool = True) -> dict[str, Any]:
    if source is None:
        if sr is not None:
            raise ValueError("sr= goes with an array of samples; the demo sound has its own")
        return _call(_core.analyze, None, None, 0.0, settings, output, format, force, collect)
    if isinstance(source, (str, bytes, os.PathLike)):
        if sr is not None:
            raise ValueError("sr= goes with an array of samples; a file gives its own")
        # As bytes: a name need not be UTF-8.
        path = os.fsencode(os.fspath(source))
        return _call(_core.analyze, path, None, 0.0, settings, output, format, force, collect)
    samples, rate = _samples(source, sr, channels_first)
    return _call(_core.analyze, None, samples, rate, settings, output, format, force, collect)


def _result(out: dict[str, Any]) -> Result:
    remarks = [_python_words(r) for r in out["remarks"]]
    _say(remarks)
    return Result(out["columns"], out["table"], json.loads(out["metadata"]), remarks)


def analyze(source: Source = None, *, sr: Optional[float] = None,
            channels_first: Optional[bool] = None, fft: int = 1024, pitch_fft: int = 4096,
            overlap: int = 4, window: str = "hann", input: str = "reim",
            channel: Optional[int] = None, objects: Objects = None, spectrum: bool = False,
            package: Optional[Union[str, os.PathLike[str]]] = None,
            threads: Optional[int] = None) -> Result:
    """Analyses a sound with the collection, as ``kiv analyze`` does.

    source   a path (any format libsndfile reads), a NumPy array of samples
             (1-D, or 2-D frames × channels; float32 or float64, with sr=),
             or None for the built-in demo sound
    sr       the sample rate of an array, in Hz: a number from 1 to
             2147483647 (those a sound file can give)
    channels_first
             a 2-D array is frames × channels. One whose first axis is at
             most 8 long and shorter than the second (librosa's
             channels × frames) is refused unless channels_first says
             which: True takes it as channels × frames, False as
             frames × channels
    fft, pitch_fft, overlap, window, input, channel, objects, spectrum
             the settings of kiv analyze (--fft, --pitch-fft, --overlap,
             --window, --input, --channel, -x/-m, --spectrum); objects is a
             list of box texts or (box text, [messages]) pairs
    package  the package folder of the plug-ins (default: KIV_PACKAGE, else
             the module's)
    threads  the threads the analysis may use, its own included, as kiv
             analyze --threads (default: the processors this process may
             use); the table is the same whatever their number

    Returns a Result: result["spread"], result["mel"], result.columns,
    result.metadata, result.to_pandas(), result.summary(). Every value is
    the one kiv analyze writes into its CSV table for the same settings, to
    the bit.

    Raises FileNotFoundError (input or package missing or unreadable),
    ValueError (bad settings, box text, message or data), TypeError (a size
    that is not an integer), RuntimeError (a failure of the host). The GIL
    is released while the frames run; calls from several threads are
    serialised (one host per process).
    """
    settings = _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum,
                         package, threads)
    return _result(_run(source, sr, channels_first, settings))


_TABLE_FORMATS = ("csv", "json")


def write_table(source: Union[str, os.PathLike[str]], output: Union[str, os.PathLike[str]], *,
                format: str = "csv", force: bool = False, fft: int = 1024,
                pitch_fft: int = 4096, overlap: int = 4, window: str = "hann",
                input: str = "reim", channel: Optional[int] = None, objects: Objects = None,
                spectrum: bool = False,
                package: Optional[Union[str, os.PathLike[str]]] = None,
                threads: Optional[int] = None) -> dict[str, Any]:
    """Analyses a sound file and writes its table as ``kiv analyze -o``
    does, with the program's own CSV or JSON writer: the file is
    byte-identical to kiv's, written under a temporary name and renamed
    when complete (nothing is left behind on a failure). An existing output
    is kept, with an OSError, unless force is set; the input itself, under
    any name, is never replaced (ValueError). Returns a dict: frames
    (the number of rows) and messages (what kiv would print on stderr).
    Takes the settings of analyze(); the same exceptions. Serialised like
    analyze()."""
    if format not in _TABLE_FORMATS:
        raise ValueError("format=%r: use \"csv\" or \"json\"" % (format,))
    settings = _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum,
                         package, threads)
    output = os.fsencode(os.fspath(output))
    _not_the_input(source, output)
    out = _run(source, None, None, settings, output, format, bool(force), False)
    remarks = [_python_words(r) for r in out["remarks"]]
    _say(remarks)
    return {"frames": out["frames"], "messages": remarks}


def _not_the_input(source: Any, output: bytes) -> None:
    """ValueError when the output is the input file itself, under any name
    (a link, another path, a hard link): force or not, a table never
    replaces its sound."""
    if not isinstance(source, (str, bytes, os.PathLike)):
        return
    try:
        a, b = os.stat(os.fspath(source)), os.stat(output)
    except (OSError, ValueError):
        return  # no such output yet; a missing input is the analysis's to report
    if (a.st_dev, a.st_ino) == (b.st_dev, b.st_ino):
        raise ValueError("%s: is the input itself; a table cannot replace the sound it is "
                         "made from" % os.fsdecode(output))


def _log_console(lines: Iterable[str]) -> None:
    """The objects' console lines: warnings and errors at WARNING, posts at INFO."""
    for line in lines:
        serious = ": warning: " in line or ": error: " in line
        _log.log(logging.WARNING if serious else logging.INFO, "%s", line)


def _frame_values(frame: Any, input: str) -> np.ndarray:
    row = np.asarray(frame)
    if row.ndim != 1:
        raise ValueError("a frame must be 1-D, not %d-D" % row.ndim)
    if np.iscomplexobj(row):
        if input != "reim":
            raise ValueError("complex bins go with input=\"reim\"")
        return np.concatenate([row.real, row.imag]).astype(np.float64)
    return row.astype(np.float64)


# The sample rates the analysis takes: those a sound file can give.
_SAMPLE_RATES = (1.0, 2.0**31 - 1)


def _sample_rate(sr: Any) -> float:
    """A sample rate in Hz: a real number (int, float or a NumPy number,
    never a bool or a string) from 1 to 2^31 - 1."""
    if isinstance(sr, bool) or not isinstance(sr, numbers.Real):
        raise TypeError("sr= takes a number of Hz, not %s %r" % (type(sr).__name__, sr))
    try:
        rate = float(sr)
    except OverflowError:
        rate = float("inf")
    if not rate > 0:
        raise ValueError("sr=%r: the sample rate must be a positive number" % (sr,))
    if not _SAMPLE_RATES[0] <= rate <= _SAMPLE_RATES[1]:
        raise ValueError("sr=%r: the sample rate must be from 1 to %d Hz"
                         % (sr, _SAMPLE_RATES[1]))
    return rate


def frames(box: str, spectra: Iterable[Any], *, sr: float, fft: int, hop: Optional[int] = None,
           messages: Sequence[str] = (), input: str = "reim",
           package: Optional[Union[str, os.PathLike[str]]] = None) -> list[Frame]:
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
    input = _text("input", input)
    rows = [_frame_values(f, input) for f in spectra]
    notes, console, results = _call(_core.frames, str(box), rows, _sample_rate(sr),
                                    _integer("fft", fft),
                                    None if hop is None else _integer("hop", hop),
                                    [str(m) for m in messages], input, _package(package))
    _say("note: " + _python_words(n) for n in notes)
    _log_console(console)
    out = []
    for signals, sent, console in results:
        _log_console(console)
        out.append(Frame(signals, [Message(*m) for m in sent]))
    return out


def send(box: str, lists: Iterable[Iterable[Atom]], *, messages: Sequence[str] = (),
         ints: bool = False,
         package: Optional[Union[str, os.PathLike[str]]] = None) -> list[list[Message]]:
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
    notes, results = _call(_core.send, str(box), lists, [str(m) for m in messages], bool(ints),
                           _package(package))
    _say("note: " + _python_words(n) for n in notes)
    out = []
    for sent, console in results:
        _log_console(console)
        out.append([Message(*m) for m in sent])
    return out


def classes(package: Optional[Union[str, os.PathLike[str]]] = None) -> list[ClassInfo]:
    """The classes of the collection, as ``kiv info`` lists them:
    ClassInfo tuples (name, kind, summary, built)."""
    return [ClassInfo(*c) for c in _call(_core.classes, _package(package))]


def info(name: str, package: Optional[Union[str, os.PathLike[str]]] = None) -> str:
    """What ``kiv info NAME`` prints about a class: its inlets and outlets
    with their assist texts and its attributes, as the plug-in registered
    them. Raises ValueError for an unknown class."""
    return _call(_core.info, str(name), _package(package))

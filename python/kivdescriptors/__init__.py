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
    r["fund_pitch"][r["voiced"] == 1]         # the pitch where the frame is voiced
    r.metadata["fft_size"]                    # as in the JSON table of kiv analyze
    df = r.to_pandas(index="time")            # or pandas.DataFrame(r); needs pandas
    r.summary()                               # mean, std, median of each descriptor

    samples = numpy.zeros((44100, 2), numpy.float32)     # frames × channels
    kd.analyze(samples, sr=44100, fft=2048, channel=1)   # channels count from 1
    kd.analyze(stereo, sr=sr, channels_first=True)       # librosa's (2, n) layout
    kd.analyze(y, sr=sr, n_fft=2048, hop_length=512)     # librosa's names: overlap 4
    kd.write_table("song.wav", "song.json")              # .csv, .json, .npz, .parquet

Functions
---------
analyze(source=None, *, sr=None, channels_first=None, fft=1024, pitch_fft=4096,
        overlap=4, window="hann", input="reim", channel=None, objects=None,
        spectrum=False, package=None, threads=None, n_fft=None, hop_length=None)
    The whole collection (or the objects given) over a sound file, a NumPy
    array of samples or the built-in demo sound: a Result, a dict from every
    column of the kiv CSV table to a float64 array (NaN where the CSV cell
    is empty).
write_table(source, output, *, format=None, force=False, ...)
    The table written as ``kiv analyze -o`` writes it, byte for byte, whole
    or not at all, in the format of the output's extension (.csv, .json;
    also .npz, and .parquet with pyarrow).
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
``overlap`` K from 1 to ``fft`` (hop = fft / K), or librosa's ``n_fft``
and ``hop_length`` (a hop that divides the FFT size); ``window`` "hann"
(or "hanning"), "rect" (or "boxcar"), "hamming" or "blackman"; ``input``
"reim" (real and imaginary parts on both inlets) or "amp" (magnitudes on
the left inlet); ``channel`` K picks one channel, counted from 1 as kiv's
``--channel`` counts it, else the channels are averaged; ``objects`` replaces the
default set: a list of box texts ("kiv.flux~ @mode 3") or of (box text,
[messages]) pairs, the messages sent after creation; ``spectrum`` adds the
per-bin power of kiv.energy~. Sizes and counts are integers (a float is a
TypeError). result.metadata["columns"] gives each column's unit and description;
``kiv info --columns`` describes the columns of the default set.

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

# The module's own imports under private names: dir(kivdescriptors) and
# tab completion show what __all__ lists.
import copy as _copy
import json as _json
import logging as _logging
import numbers as _numbers
import operator as _operator
import os as _os
import re as _re
import typing as _typing

import numpy as _np

from . import _core

if _typing.TYPE_CHECKING:
    import os
    from typing import Any, Iterable, Optional, Sequence, Union

    import numpy as np
    import pandas

    Source = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", np.ndarray, None]
    Objects = Optional[Iterable[Union[str, "tuple[str, Union[str, Sequence[str]]]"]]]
    Atom = Union[int, float, str]

__version__: str = _core.__version__

__all__ = ["analyze", "write_table", "frames", "send", "classes", "info", "Result", "Frame",
           "Message", "ClassInfo", "__version__"]



def __dir__() -> list[str]:
    return sorted(__all__ + ["corpus"])


def __getattr__(name: str) -> Any:
    # kivdescriptors.corpus without an import of its own.
    if name == "corpus":
        import importlib
        return importlib.import_module(".corpus", __name__)
    raise AttributeError("module %r has no attribute %r" % (__name__, name))


_log = _logging.getLogger("kivdescriptors")


class Message(_typing.NamedTuple):
    """A message an object sent: outlet (0 at the left), selector ("list",
    "float", or another such as "calculation_time") and atoms (int, float or
    str)."""
    outlet: int
    selector: str
    atoms: list[Atom]


class Frame(_typing.NamedTuple):
    """What one frame gave: signals, one float64 array of n values per signal
    outlet, and messages, the Messages the object sent during the frame."""
    signals: list[_np.ndarray]
    messages: list[Message]


class ClassInfo(_typing.NamedTuple):
    """A class of the collection: name, kind ("signal" or "message"), a
    one-line summary, and whether its plug-in file is in the package."""
    name: str
    kind: str
    summary: str
    built: bool


def _package(package: Optional[Union[str, _os.PathLike[str]]]) -> str:
    """The package folder: package=, else KIV_PACKAGE, else the module's."""
    if package:
        return _os.fspath(package)
    env = _os.environ.get("KIV_PACKAGE")
    if env:
        return env
    return _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), "package", "kiv.descriptors")


# kiv's messages name its command-line options; a Python caller reads the
# keywords it gave.
_PYTHON_WORDS = [
    (_re.compile(r"--(fft|pitch-fft|overlap|channel|hop|threads) (-?\d+):"),
     lambda m: "%s=%s:" % (m.group(1).replace("-", "_"), m.group(2))),
    (_re.compile(r"--(window|input) (.*?): use "), lambda m: "%s=%r: use " % m.groups()),
    (_re.compile(r"--sr: "), lambda m: "sr: "),
    (_re.compile(r"use --package DIR or KIV_PACKAGE"), lambda m: "give package= or set KIV_PACKAGE"),
    (_re.compile(r"use --force to overwrite it"), lambda m: "use force=True to overwrite it"),
    (_re.compile(r"give one before it \(-x [^)]*\)"), lambda m: "give one before it in objects="),
    (_re.compile(r'\(-m "NAME VALUES"\)'),
     lambda m: '(objects=[(box, ["NAME VALUES"])])'),
    (_re.compile(r"\(kiv info (\S+) lists its attributes\)"),
     lambda m: "(kivdescriptors.info(%r) lists its attributes)" % m.group(1)),
    (_re.compile(r"with --input reim a line holds"), lambda m: 'with input="reim" a frame holds'),
    (_re.compile(r"\(kiv info lists the classes"), lambda m: "(kivdescriptors.classes() lists the classes"),
    (_re.compile(r"with kiv (send|frames)$"), lambda m: "with kivdescriptors.%s()" % m.group(1)),
    (_re.compile(r"\(-r looks in its subfolders too\)"),
     lambda m: "(recursive=True looks in its subfolders too)"),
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
    if isinstance(value, (bool, _np.bool_)) or not hasattr(type(value), "__index__"):
        raise TypeError("%s= takes an integer, not %s %r" % (name, type(value).__name__, value))
    number = _operator.index(value)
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


# NumPy's and SciPy's names of the windows, as kiv names them. SciPy's
# "hann" with fftbins=True (its default) is kiv's periodic Hann.
_WINDOW_NAMES = {"hanning": "hann", "boxcar": "rect"}


def _window(window: Any) -> str:
    name = _text("window", window)
    return _WINDOW_NAMES.get(name, name)


def _librosa_names(fft: Any, overlap: Any, n_fft: Any, hop_length: Any) -> tuple[Any, Any]:
    """fft and overlap from ours or from librosa's n_fft and hop_length
    (hop_length = n_fft / overlap, a whole number of hops to a frame)."""
    if n_fft is not None:
        if fft is not None:
            raise TypeError("give fft= or n_fft= (librosa's name for it), not both")
        fft = n_fft
    if fft is None:
        fft = 1024
    if hop_length is None:
        return fft, 4 if overlap is None else overlap
    if overlap is not None:
        raise TypeError("give overlap= or hop_length=, not both (hop_length = fft / overlap)")
    hop = _integer("hop_length", hop_length)
    size = _integer("n_fft" if n_fft is not None else "fft", fft)
    if not 1 <= hop <= size or size % hop:
        near = [h for h in (2 ** k for k in range(size.bit_length())) if size % h == 0]
        below = max([h for h in near if h <= max(hop, 1)], default=1)
        raise ValueError(
            "hop_length=%d: frames of %d samples go in a whole number of hops (overlap = "
            "%d / hop_length, from 1 to %d): give a hop that divides %d, such as %d"
            % (hop, size, size, size, size, below))
    return size, size // hop


def _settings(fft: Any, pitch_fft: Any, overlap: Any, window: Any, input: Any, channel: Any,
              objects: Objects, spectrum: Any, package: Any,
              threads: Any = None) -> dict[str, Any]:
    return {
        "fft": _integer("fft", fft),
        "pitch_fft": _integer("pitch_fft", pitch_fft),
        "overlap": _integer("overlap", overlap),
        "window": _window(window),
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


def _samples(source: Any, sr: Any, channels_first: Optional[bool]) -> tuple[_np.ndarray, float]:
    """The samples of an array source, frames × channels, float64."""
    array = _np.asarray(source)
    if array.dtype.kind in "iu":
        # Integer samples: full scale is 2^(bits - 1), about 0 for unsigned.
        bits = 8 * array.dtype.itemsize
        scale = "%d" % 2 ** (bits - 1)
        raise ValueError(
            "samples must be floating-point numbers in -1 … 1, not %s: give %s, as a file "
            "reader does" % (array.dtype, "samples / %s" % scale if array.dtype.kind == "i"
                              else "(samples - %s) / %s" % (scale, scale)))
    if array.dtype.kind != "f" or array.dtype.itemsize > 8:
        raise ValueError("samples must be real floating-point numbers (float16, float32 or "
                         "float64) in -1 … 1, not %s" % array.dtype)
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
    return _np.ascontiguousarray(array, dtype=_np.float64), _sample_rate(sr)


def _say(lines: Iterable[str]) -> None:
    for line in lines:
        _log.warning("%s", line)


_NUMBERED = _re.compile(r"^(.+)_([1-9][0-9]*)$")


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

    def __init__(self, columns: Sequence[str], table: _np.ndarray, metadata: dict[str, Any],
                 messages: Sequence[str]) -> None:
        table.setflags(write=False)
        super().__init__(zip(columns, table))
        self._columns = list(columns)
        self._table = table
        self._metadata = metadata
        self._messages = list(messages)
        self._groups = _groups(self._columns)

    def __getitem__(self, name: str) -> _np.ndarray:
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
        return Result(self._columns, self._table.copy(), _copy.deepcopy(self._metadata, memo),
                      self._messages)

    def __array__(self, dtype: Any = None) -> _np.ndarray:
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
        return _copy.deepcopy(self._metadata)

    @property
    def messages(self) -> list[str]:
        """The lines kiv would print on stderr after the run (also logged)."""
        return list(self._messages)

    @property
    def table(self) -> _np.ndarray:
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
        df.insert(0, "frame", self._table[0].astype(_np.int64))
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
            values = column[~_np.isnan(column)]
            if len(values):
                rows.append((_np.mean(values), _np.std(values), _np.median(values), len(values)))
            else:  # the object never sent a value
                rows.append((_np.nan, _np.nan, _np.nan, 0))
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
    if isinstance(source, (str, bytes, _os.PathLike)):
        if sr is not None:
            raise ValueError("sr= goes with an array of samples; a file gives its own")
        # As bytes: a name need not be UTF-8.
        path = _os.fsencode(_os.fspath(source))
        return _call(_core.analyze, path, None, 0.0, settings, output, format, force, collect)
    samples, rate = _samples(source, sr, channels_first)
    return _call(_core.analyze, None, samples, rate, settings, output, format, force, collect)


def _result(out: dict[str, Any]) -> Result:
    remarks = [_python_words(r) for r in out["remarks"]]
    _say(remarks)
    return Result(out["columns"], out["table"], _json.loads(out["metadata"]), remarks)


def analyze(source: Source = None, *, sr: Optional[float] = None,
            channels_first: Optional[bool] = None, fft: Optional[int] = None,
            pitch_fft: int = 4096, overlap: Optional[int] = None, window: str = "hann",
            input: str = "reim", channel: Optional[int] = None, objects: Objects = None,
            spectrum: bool = False, package: Optional[Union[str, _os.PathLike[str]]] = None,
            threads: Optional[int] = None, n_fft: Optional[int] = None,
            hop_length: Optional[int] = None) -> Result:
    """Analyses a sound with the collection, as ``kiv analyze`` does.

    source   a path (any format libsndfile reads), a NumPy array of samples
             (1-D, or 2-D frames × channels; float16, float32 or float64 in
             -1 … 1, with sr=), or None for the built-in demo sound
    sr       the sample rate of an array, in Hz: a number from 1 to
             2147483647 (those a sound file can give)
    channels_first
             a 2-D array is frames × channels. One whose first axis is at
             most 8 long and shorter than the second (librosa's
             channels × frames) is refused unless channels_first says
             which: True takes it as channels × frames, False as
             frames × channels
    fft, overlap
             the FFT size (default 1024) and the overlap K (default 4; the
             hop is fft / K), as kiv's --fft and --overlap
    n_fft, hop_length
             librosa's names: n_fft is fft, and hop_length gives the
             overlap fft / hop_length, so it must divide the FFT size (a
             power of two: 512 or 256 for 2048, not 500). Give one name of
             each pair, not both
    window   "hann" (also "hanning", NumPy's and SciPy's name), "rect"
             (also "boxcar"), "hamming" or "blackman": the periodic forms,
             as scipy.signal.get_window and librosa use them
    channel  the channel analysed, counted from 1 as kiv's --channel and
             the table's metadata count it (so that a table says the same
             from here and from the program); None averages the channels.
             For NumPy's 0-based channel k of an array, pass samples[:, k]
    pitch_fft, input, objects, spectrum
             the settings of kiv analyze (--pitch-fft, --input, -x/-m,
             --spectrum); objects is a list of box texts or (box text,
             [messages]) pairs
    package  the package folder of the plug-ins (default: KIV_PACKAGE, else
             the module's)
    threads  the threads the analysis may use, its own included, as kiv
             analyze --threads (default: the processors this process may
             use); the table is the same whatever their number

    The frames are not librosa's: frame i covers samples i·hop …
    i·hop + fft − 1 with no padding before the start (zeros past the end),
    and result["time"] is the centre of its window, (i·hop + fft/2) / sr;
    librosa (center=True) pads fft/2 samples on each side and stamps frame
    i at i·hop / sr. A sound of L samples gives ⌈L / hop⌉ frames here,
    1 + ⌊L / hop⌋ there. Compare frames by their times, not their numbers.

    Returns a Result: result["spread"], result["mel"], result.columns,
    result.metadata, result.to_pandas(), result.summary(). Every value is
    the one kiv analyze writes into its CSV table for the same settings, to
    the bit.

    Raises FileNotFoundError (input or package missing or unreadable),
    ValueError (bad settings, box text, message or data), TypeError (a size
    that is not an integer, or both names of a setting), RuntimeError (a
    failure of the host). The GIL is released while the frames run; calls
    from several threads are serialised (one host per process).
    """
    fft, overlap = _librosa_names(fft, overlap, n_fft, hop_length)
    settings = _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum,
                         package, threads)
    return _result(_run(source, sr, channels_first, settings))


# The formats of write_table, by the output's extension: kiv's own writers,
# NumPy's archive, and Parquet where pyarrow is there.
_TABLE_FORMATS = {".csv": "csv", ".json": "json", ".npz": "npz", ".parquet": "parquet"}


def _table_format(output: str, format: Optional[str]) -> str:
    if format is None:
        extension = _os.path.splitext(output)[1].lower()
        if extension not in _TABLE_FORMATS:
            raise ValueError("%s: name a .csv, .json, .npz or .parquet file, or give format="
                             % output)
        return _TABLE_FORMATS[extension]
    if format not in _TABLE_FORMATS.values():
        raise ValueError("format=%r: use \"csv\", \"json\", \"npz\" or \"parquet\"" % (format,))
    return format


def _pyarrow(path: str) -> Any:
    try:
        import pyarrow
        import pyarrow.parquet
    except ImportError:
        raise ValueError("%s: a Parquet table needs pyarrow, which is not installed; name a "
                         ".csv, .json or .npz file" % path) from None
    return pyarrow


def _write_parquet(path: str, columns: Sequence[str], table: _np.ndarray, metadata: str) -> None:
    pyarrow = _pyarrow(path)
    from . import corpus
    arrays = [pyarrow.array(table[0].astype(_np.int64))] + [pyarrow.array(c) for c in table[1:]]
    schema_table = pyarrow.Table.from_arrays(arrays, names=list(columns))
    schema_table = schema_table.replace_schema_metadata({"kiv": metadata})
    corpus._replace_atomically(path, lambda f: pyarrow.parquet.write_table(schema_table, f))


def write_table(source: Union[str, _os.PathLike[str]], output: Union[str, _os.PathLike[str]], *,
                format: Optional[str] = None, force: bool = False, fft: Optional[int] = None,
                pitch_fft: int = 4096, overlap: Optional[int] = None, window: str = "hann",
                input: str = "reim", channel: Optional[int] = None, objects: Objects = None,
                spectrum: bool = False,
                package: Optional[Union[str, _os.PathLike[str]]] = None,
                threads: Optional[int] = None, n_fft: Optional[int] = None,
                hop_length: Optional[int] = None) -> dict[str, Any]:
    """Analyses a sound file and writes its table, in the format its name's
    extension says, as ``kiv analyze -o`` does: ``.csv`` and ``.json`` with
    the program's own writers, byte-identical to kiv's; ``.npz`` as
    kivdescriptors.corpus writes it ("columns", "table" columns × frames
    with NaN for an empty cell, "metadata" the JSON metadata as text);
    ``.parquet`` when pyarrow is installed (one column per table column,
    "frame" as int64, the JSON metadata under the key "kiv" of the schema's
    metadata). Another name is refused unless format= ("csv", "json",
    "npz", "parquet") says which. The file is written under a temporary
    name and renamed when complete (nothing is left behind on a failure;
    where the file system allows it, the file has no name until then, so
    that a killed process leaves nothing either). An existing output is
    kept, with an OSError, unless force is set; the input itself, under any
    name, is never replaced (ValueError).
    Returns a dict: frames (the number of rows) and messages (what kiv
    would print on stderr). Takes the settings of analyze(); the same
    exceptions. Serialised like analyze()."""
    path = _os.fspath(output)
    path = _os.fsdecode(path) if isinstance(path, bytes) else path
    _not_the_input(source, path)
    chosen = _table_format(path, format)
    fft, overlap = _librosa_names(fft, overlap, n_fft, hop_length)
    settings = _settings(fft, pitch_fft, overlap, window, input, channel, objects, spectrum,
                         package, threads)
    if chosen in ("csv", "json"):
        out = _run(source, None, None, settings, _os.fsencode(path), chosen, bool(force), False)
    else:
        if not force and _os.path.lexists(path):
            raise FileExistsError("%s: exists already (use force=True to overwrite it)" % path)
        if chosen == "parquet":
            _pyarrow(path)  # before the analysis, not after it
        out = _run(source, None, None, settings)
        from . import corpus
        if chosen == "npz":
            corpus._write_npz(path, out["columns"], out["table"], out["metadata"])
        else:
            _write_parquet(path, out["columns"], out["table"], out["metadata"])
    remarks = [_python_words(r) for r in out["remarks"]]
    _say(remarks)
    return {"frames": out["frames"], "messages": remarks}


def _not_the_input(source: Any, output: str) -> None:
    """ValueError when the output is the input file itself, under any name
    (a link, another path, a hard link): force or not, a table never
    replaces its sound."""
    if not isinstance(source, (str, bytes, _os.PathLike)):
        return
    try:
        a, b = _os.stat(_os.fspath(source)), _os.stat(output)
    except (OSError, ValueError):
        return  # no such output yet; a missing input is the analysis's to report
    if (a.st_dev, a.st_ino) == (b.st_dev, b.st_ino):
        raise ValueError("%s: is the input itself; a table cannot replace the sound it is "
                         "made from" % output)


def _log_console(lines: Iterable[str]) -> None:
    """The objects' console lines: warnings and errors at WARNING, posts at INFO."""
    for line in lines:
        serious = ": warning: " in line or ": error: " in line
        _log.log(_logging.WARNING if serious else _logging.INFO, "%s", line)


def _frame_values(frame: Any, input: str) -> _np.ndarray:
    row = _np.asarray(frame)
    if row.ndim != 1:
        raise ValueError("a frame must be 1-D, not %d-D" % row.ndim)
    if _np.iscomplexobj(row):
        if input != "reim":
            raise ValueError("complex bins go with input=\"reim\"")
        return _np.concatenate([row.real, row.imag]).astype(_np.float64)
    return row.astype(_np.float64)


# The sample rates the analysis takes: those a sound file can give.
_SAMPLE_RATES = (1.0, 2.0**31 - 1)


def _sample_rate(sr: Any) -> float:
    """A sample rate in Hz: a real number (int, float or a NumPy number,
    never a bool or a string) from 1 to 2^31 - 1."""
    if isinstance(sr, bool) or not isinstance(sr, _numbers.Real):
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
           package: Optional[Union[str, _os.PathLike[str]]] = None) -> list[Frame]:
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
         package: Optional[Union[str, _os.PathLike[str]]] = None) -> list[list[Message]]:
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


def classes(package: Optional[Union[str, _os.PathLike[str]]] = None) -> list[ClassInfo]:
    """The classes of the collection, as ``kiv info`` lists them:
    ClassInfo tuples (name, kind, summary, built)."""
    return [ClassInfo(*c) for c in _call(_core.classes, _package(package))]


def info(name: str, package: Optional[Union[str, _os.PathLike[str]]] = None) -> str:
    """What ``kiv info NAME`` prints about a class: its inlets and outlets
    with their assist texts and its attributes, as the plug-in registered
    them. Raises ValueError for an unknown class."""
    return _call(_core.info, str(name), _package(package))

# The compiled part of kivdescriptors (python/core.cpp). Its functions take
# the settings as kivdescriptors passes them; use the package's functions,
# which check and document their arguments.
from typing import Any, Iterable, Optional, Sequence, TypedDict, Union

import numpy as np
import numpy.typing as npt

__version__: str

Atom = Union[int, float, str]
Sent = tuple[int, str, list[Atom]]

class Settings(TypedDict):
    fft: int
    pitch_fft: int
    overlap: int
    window: str
    input: str
    channel: Optional[int]
    objects: list[tuple[str, list[str]]]
    spectrum: bool
    package: str

class Reply(TypedDict, total=False):
    columns: list[str]
    metadata: str
    frames: int
    remarks: list[str]
    table: npt.NDArray[np.float64]  # columns × frames, when collected

# Paths as bytes too: a file name need not be UTF-8.
def analyze(
    path: Optional[Union[str, bytes]],
    samples: Optional[npt.NDArray[np.float64]],
    sample_rate: float,
    settings: Settings,
    output: Optional[Union[str, bytes]],
    format: str,
    force: bool,
    collect: bool,
) -> Reply: ...
def check(settings: Settings) -> list[str]: ...
def frames(
    box: str,
    spectra: Sequence[npt.NDArray[np.float64]],
    sample_rate: float,
    fft: int,
    hop: Optional[int],
    messages: Sequence[str],
    input: str,
    package: str,
) -> tuple[
    list[str], list[str], list[tuple[list[npt.NDArray[np.float64]], list[Sent], list[str]]]
]: ...
def send(
    box: str,
    lists: Iterable[Iterable[Any]],
    messages: Sequence[str],
    ints: bool,
    package: str,
) -> tuple[list[str], list[tuple[list[Sent], list[str]]]]: ...
def classes(package: str) -> list[tuple[str, str, str, bool]]: ...
def info(name: str, package: str) -> str: ...
def sound_files(folder: str, recursive: bool) -> list[tuple[str, str]]: ...

#!/usr/bin/python3
"""The set of descriptors kiv analyze computes, as far as aubio has them,
with aubio's Python bindings, for timing side by side with kiv analyze.

Per hop of 256 samples (window 1024): nine spectral descriptors (energy,
spectral flux, centroid, spread, skewness, kurtosis, slope, decrease,
rolloff), 40 mel bands, 13 MFCCs and a pitch (YIN-FFT), written as CSV
rows to the file given (or thrown away with -).

Usage: /usr/bin/python3 bench/aubio_set.py SOUND OUT.csv
"""

import sys

import aubio
import numpy as np

WINDOW, HOP = 1024, 256
DESCRIPTORS = ["energy", "specflux", "centroid", "spread", "skewness", "kurtosis", "slope",
               "decrease", "rolloff"]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source = aubio.source(sys.argv[1], 0, HOP)
    rate = source.samplerate
    pv = aubio.pvoc(WINDOW, HOP)
    descriptors = [aubio.specdesc(name, WINDOW) for name in DESCRIPTORS]
    bank = aubio.filterbank(40, WINDOW)
    bank.set_mel_coeffs_slaney(rate)
    mfcc = aubio.mfcc(WINDOW, 40, 13, rate)
    pitch = aubio.pitch("yinfft", WINDOW, HOP, rate)
    out = open(sys.argv[2], "w") if sys.argv[2] != "-" else None
    frame = 0
    while True:
        samples, read = source()
        spectrum = pv(samples)
        row = [d(spectrum)[0] for d in descriptors]
        row.extend(bank(spectrum))
        row.extend(mfcc(spectrum))
        row.append(pitch(samples)[0])
        if out:
            out.write(f"{frame}," + ",".join(repr(float(v)) for v in row) + "\n")
        frame += 1
        if read < HOP:
            break
    if out:
        out.close()


if __name__ == "__main__":
    main()

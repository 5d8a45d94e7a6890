#!/usr/bin/python3
"""Pitch of held notes of real instruments: kiv analyze against aubio.

Renders notes of General MIDI instruments with fluidsynth and the sound font
of Debian's fluid-soundfont-gm (one note at a time, held for a known time),
runs `kiv analyze` on every note and aubio's YIN-FFT (`aubiopitch -p yinfft`)
on the same files, and counts, for `fund_pitch`, `virtfund` and aubio, the
notes whose median pitch over the held part is right (within half a
semitone), an octave off, otherwise wrong, or missing.

Usage: bench/pitch_bench.py [--kiv build/bin/kiv] [--list] [-- KIV ANALYZE OPTIONS...]

Installs fluidsynth, fluid-soundfont-gm and aubio-tools when they are
missing (with apt-get; sudo when not root).
"""

import argparse
import csv
import math
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100

# General MIDI programs (counted from 0) and the part of MIDI 40 to 84 each
# instrument plays.
PROGRAMS = [
    (0, "Acoustic Grand Piano", 40, 84),
    (4, "Electric Piano 1", 40, 84),
    (6, "Harpsichord", 40, 84),
    (11, "Vibraphone", 53, 84),
    (19, "Church Organ", 40, 84),
    (24, "Acoustic Guitar (nylon)", 40, 79),
    (26, "Electric Guitar (jazz)", 40, 79),
    (32, "Acoustic Bass", 40, 60),
    (40, "Violin", 55, 84),
    (41, "Viola", 48, 79),
    (42, "Cello", 40, 72),
    (48, "String Ensemble 1", 40, 84),
    (52, "Choir Aahs", 48, 79),
    (56, "Trumpet", 54, 82),
    (57, "Trombone", 40, 72),
    (60, "French Horn", 41, 77),
    (65, "Alto Sax", 49, 80),
    (68, "Oboe", 58, 84),
    (71, "Clarinet", 50, 84),
    (73, "Flute", 60, 84),
]
NOTES_PER_PROGRAM = 7

# Each note: silence, the note held, then its release, cut into a file.
LEAD = 0.2  # seconds before the note starts
HOLD = 1.2  # seconds the key is held
TAIL = 0.6  # seconds after the key is released
# The evaluation window, from the note's start: inside the held part, past
# the attack, and so far from its ends that a window of 4096 samples centred
# on a frame time lies wholly inside it.
WINDOW = (0.3, 1.05)

PACKAGES = {
    "fluidsynth": lambda: shutil.which("fluidsynth"),
    "fluid-soundfont-gm": lambda: os.path.exists(SOUND_FONT),
    "aubio-tools": lambda: shutil.which("aubiopitch"),
}


def install_missing():
    missing = [name for name, present in PACKAGES.items() if not present()]
    if not missing:
        return
    print("pitch_bench: installing " + " ".join(missing), file=sys.stderr)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + missing,
                   check=True, env=env, stdout=subprocess.DEVNULL)


def notes():
    """(program, name, MIDI note) for every note rendered."""
    out = []
    for i, (program, name, lo, hi) in enumerate(PROGRAMS):
        # Evenly over the instrument's range, shifted a little per program
        # so that the whole set covers every pitch class.
        span = hi - lo
        for k in range(NOTES_PER_PROGRAM):
            note = lo + round(k * span / (NOTES_PER_PROGRAM - 1))
            note = min(hi, max(lo, note + (i % 3) - 1))
            out.append((program, name, note))
    return out


def vlq(value):
    """A MIDI variable-length quantity."""
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(data))


def midi_file(path, sequence):
    """One track, 1000 ticks per second: a program change, note on, note off
    for each note, each note starting LEAD after its slot begins."""
    division = 500  # ticks per quarter note at 120 beats a minute: 1 ms a tick
    events = bytearray()
    now = 0
    slot = round((LEAD + HOLD + TAIL) * 1000)
    for i, (program, _, note) in enumerate(sequence):
        start = i * slot + round(LEAD * 1000)
        events += vlq(start - now) + bytes([0xC0, program])
        events += vlq(0) + bytes([0x90, note, 100])
        events += vlq(round(HOLD * 1000)) + bytes([0x80, note, 0])
        now = start + round(HOLD * 1000)
    events += vlq(slot - round((LEAD + HOLD) * 1000)) + b"\xff\x2f\x00"
    tempo = vlq(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")
    track = tempo + events
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def render(sequence, folder):
    """Renders the notes with fluidsynth (no reverb, no chorus) and cuts one
    WAV file per note; returns their paths."""
    mid = os.path.join(folder, "notes.mid")
    whole = os.path.join(folder, "notes.wav")
    midi_file(mid, sequence)
    subprocess.run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "0.6", "-r",
                    str(SAMPLE_RATE), "-F", whole, "-T", "wav", SOUND_FONT, mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    paths = []
    with wave.open(whole, "rb") as w:
        frame_bytes = w.getsampwidth() * w.getnchannels()
        data = w.readframes(w.getnframes())
        params = w.getparams()
    slot = round((LEAD + HOLD + TAIL) * SAMPLE_RATE)
    for i in range(len(sequence)):
        path = os.path.join(folder, "note%03d.wav" % i)
        piece = data[i * slot * frame_bytes:(i + 1) * slot * frame_bytes]
        with wave.open(path, "wb") as out:
            out.setparams(params)
            out.writeframes(piece)
        paths.append(path)
    return paths


def midi_of(hz):
    return 69.0 + 12.0 * math.log2(hz / 440.0)


def verdict(estimate, note):
    """right, octave, other or none for a median estimate in MIDI pitch."""
    if estimate is None:
        return "none"
    error = estimate - note
    if abs(error) <= 0.5:
        return "right"
    octaves = round(error / 12.0)
    if octaves != 0 and abs(error - 12.0 * octaves) <= 0.5:
        return "octave"
    return "other"


def in_window(time):
    return WINDOW[0] + LEAD <= time <= WINDOW[1] + LEAD


def kiv_estimates(kiv, paths, folder, options):
    """Median fund_pitch and virtfund (as MIDI pitch) of each file."""
    tables = os.path.join(folder, "tables")
    subprocess.run([kiv, "analyze", "-q", "-d", tables] + options + paths, check=True)
    results = []
    for path in paths:
        name = os.path.splitext(os.path.basename(path))[0]
        fund, virt = [], []
        with open(os.path.join(tables, name + ".csv")) as f:
            for row in csv.DictReader(f):
                if not in_window(float(row["time"])):
                    continue
                # kiv.fund repeats its last pitch with amplitude 0 when no
                # pitch wins: no answer.
                if row["fund_pitch"] and float(row["fund_amp"]) > 0.0:
                    fund.append(float(row["fund_pitch"]))
                if row["virtfund"] and float(row["virtfund"]) > 0.0:
                    virt.append(midi_of(float(row["virtfund"])))
        results.append((statistics.median(fund) if fund else None,
                        statistics.median(virt) if virt else None))
    return results


def aubio_estimate(path):
    """Median YIN-FFT pitch (MIDI) of a file; 0 is aubio's no answer."""
    out = subprocess.run(["aubiopitch", "-p", "yinfft", "-i", path], check=True,
                         capture_output=True, text=True).stdout
    pitches = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 2 and in_window(float(fields[0])) and float(fields[1]) > 0.0:
            pitches.append(midi_of(float(fields[1])))
    return statistics.median(pitches) if pitches else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kiv", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                      "bin", "kiv"),
                        help="the kiv program (default: build/bin/kiv)")
    parser.add_argument("--list", action="store_true", help="print every note's estimates")
    parser.add_argument("options", nargs="*", help="options for kiv analyze, after --")
    args = parser.parse_args()
    if not os.access(args.kiv, os.X_OK):
        sys.exit("pitch_bench: no kiv program at %s: build it first (scripts/test.sh)" % args.kiv)
    install_missing()

    sequence = notes()
    with tempfile.TemporaryDirectory(prefix="kiv-pitch-") as folder:
        paths = render(sequence, folder)
        kiv = kiv_estimates(args.kiv, paths, folder, args.options)
        with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
            aubio = list(pool.map(aubio_estimate, paths))

    methods = ["fund_pitch", "virtfund", "aubio yinfft"]
    counts = {m: {"right": 0, "octave": 0, "other": 0, "none": 0} for m in methods}
    if args.list:
        print("%-24s %4s  %8s %8s %8s" % ("program", "note", *("fund", "virtfund", "aubio")))
    for (program, name, note), (fund, virt), yin in zip(sequence, kiv, aubio):
        for method, estimate in zip(methods, (fund, virt, yin)):
            counts[method][verdict(estimate, note)] += 1
        if args.list:
            cells = ["%8s" % ("-" if e is None else "%.2f" % e) for e in (fund, virt, yin)]
            print("%-24s %4d  %s" % (name[:24], note, " ".join(cells)))

    total = len(sequence)
    print("%d notes of %d programs, MIDI %d to %d, held %.1f s; median over %.2f to %.2f s "
          "after the start; right: within half a semitone"
          % (total, len(PROGRAMS), min(n for _, _, n in sequence),
             max(n for _, _, n in sequence), HOLD, WINDOW[0], WINDOW[1]))
    print("kiv analyze %s" % " ".join(args.options) if args.options else
          "kiv analyze at its default settings")
    print()
    print("| estimate | right | octave error | other error | no answer |")
    print("|---|---|---|---|---|")
    for method in methods:
        c = counts[method]
        print("| %s | %s |" % (method, " | ".join(
            "%d (%.0f %%)" % (c[k], 100.0 * c[k] / total)
            for k in ("right", "octave", "other", "none"))))


if __name__ == "__main__":
    main()

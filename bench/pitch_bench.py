#!/usr/bin/python3
"""Pitch of notes of real instruments: kiv analyze's pitch chain against aubio.

Renders notes of General MIDI instruments with fluidsynth and the sound font
of Debian's fluid-soundfont-gm, one note at a time, and hands the same
samples to kiv analyze's default set (through the kivdescriptors module,
which runs the program's own analysis) and to aubio's YIN and YIN-FFT
(python3-aubio, the silence gate off), each at a hop of 256 samples.

Two sets of notes: the benchmark's own (20 programs, 7 notes each, MIDI 40
to 84) and a held-out set (33 other programs, 14 notes each, MIDI 36 to 88).
Settings are tuned on one set and reported on both.

Conditions: the notes as rendered (clean), 20 and 40 dB quieter, loud (each
note scaled to a peak of -1 dBFS), loud with white noise at 20 dB SNR,
with a vibrato (6 Hz, +-0.5 semitone, by pitch bend) and short (held
0.25 s). The samples are kept as floats throughout, so that a quieter note
is the same note scaled and nothing else.

Per note: right when the median estimate over the held part lies within
half a semitone of the note; an octave error is off by whole octaves
within the same half semitone. Per frame, over the frames of the held part
(all voiced): raw pitch accuracy (the estimate within half a semitone of
the note, or of the vibrato's pitch at the frame's time) and raw chroma
accuracy (the same, octaves folded). A frame without an answer is wrong.

Voicing: the share of the frames where aubio's YIN is right that kiv
analyze's `voiced` column calls voiced, per condition; and, on 20 s each of
white, pink and brown noise at three levels (-6, -26 and -46 dBFS RMS),
the share of frames called voiced, beside the share where fund_pitch and
aubio's estimators give a pitch at all.

Usage: bench/pitch_bench.py [--build build] [--set bench|held-out|tuning|both]
       [--conditions clean,...] [--workers 4] [--fft 1024] [--pitch-fft 4096]
       [--list] [--details] [--no-noise]

Installs fluidsynth, fluid-soundfont-gm and python3-aubio when they are
missing (with apt-get; sudo when not root).
"""

import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from multiprocessing import Pool

import numpy as np

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100
HOP = 256
AUBIO_BUFFER = 2048  # aubiopitch's default window

# General MIDI programs (counted from 0) and the part of the notes each
# instrument plays: the benchmark's own set, 7 notes of each between MIDI
# 40 and 84 ...
BENCH_PROGRAMS = [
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
# ... and the held-out set: 33 other programs, 14 notes each between MIDI 36
# and 88.
HELD_OUT_PROGRAMS = [
    (1, "Bright Acoustic Piano", 36, 88),
    (2, "Electric Grand Piano", 36, 88),
    (3, "Honky-tonk Piano", 36, 88),
    (5, "Electric Piano 2", 36, 88),
    (7, "Clavinet", 36, 88),
    (8, "Celesta", 60, 88),
    (12, "Marimba", 48, 88),
    (16, "Drawbar Organ", 36, 88),
    (17, "Percussive Organ", 36, 88),
    (18, "Rock Organ", 36, 88),
    (21, "Accordion", 41, 88),
    (22, "Harmonica", 60, 84),
    (25, "Acoustic Guitar (steel)", 40, 83),
    (27, "Electric Guitar (clean)", 40, 83),
    (28, "Electric Guitar (muted)", 40, 76),
    (29, "Overdriven Guitar", 40, 83),
    (33, "Electric Bass (finger)", 36, 60),
    (35, "Fretless Bass", 36, 60),
    (43, "Contrabass", 36, 55),
    (44, "Tremolo Strings", 36, 88),
    (45, "Pizzicato Strings", 36, 84),
    (46, "Orchestral Harp", 36, 88),
    (49, "String Ensemble 2", 36, 88),
    (50, "Synth Strings 1", 36, 88),
    (53, "Voice Oohs", 48, 79),
    (58, "Tuba", 36, 58),
    (61, "Brass Section", 40, 82),
    (64, "Soprano Sax", 56, 87),
    (66, "Tenor Sax", 44, 75),
    (70, "Bassoon", 36, 72),
    (74, "Recorder", 60, 88),
    (80, "Lead 1 (square)", 36, 88),
    (81, "Lead 2 (sawtooth)", 36, 88),
]
# The chain's settings were tuned on a denser set of the benchmark's own
# programs (21 notes each), never on the held-out programs.
SETS = {"bench": (BENCH_PROGRAMS, 7), "held-out": (HELD_OUT_PROGRAMS, 14),
        "tuning": (BENCH_PROGRAMS, 21)}

# Each note: silence, the note held, then its release, cut into a slot of
# its own. The held part where the estimates count, from the note's start:
# past the attack and so far from the release that a window of 4096
# samples centred on a frame time lies inside the note.
LEAD = 0.2
TAIL = 0.6
KINDS = {  # rendered kinds: seconds held, the held part counted
    "long": (1.2, (0.3, 1.05)),
    "vibrato": (1.2, (0.3, 1.05)),
    "short": (0.25, (0.05, 0.2)),
}
VIBRATO_RATE = 6.0  # Hz
VIBRATO_DEPTH = 0.5  # semitones either way
BEND_RANGE = 2.0  # semitones of a full pitch bend (the synthesiser's default)
BEND_STEP = 5  # ms between pitch bend events

LOUD_PEAK = 10.0 ** (-1.0 / 20.0)
NOISE_SNR = 20.0  # dB, the note's power over the held part against the noise's
# Condition: (rendered kind, level in dB as rendered or None for loud,
# white noise)
CONDITIONS = {
    "clean": ("long", 0.0, False),
    "-20 dB": ("long", -20.0, False),
    "-40 dB": ("long", -40.0, False),
    "loud": ("long", None, False),
    "noise": ("long", None, True),
    "vibrato": ("vibrato", 0.0, False),
    "short": ("short", 0.0, False),
}
ESTIMATES = ["fund_pitch", "virtfund", "aubio yin", "aubio yinfft"]
# The noises of the voicing figures: 20 s of each colour at each RMS level.
NOISE_COLOURS = {"white": 0.0, "pink": 1.0, "brown": 2.0}  # the power falls as 1/f^this
NOISE_LEVELS = [-6.0, -26.0, -46.0]  # dBFS, RMS
NOISE_SECONDS = 20.0

PACKAGES = {
    "fluidsynth": lambda: shutil.which("fluidsynth"),
    "fluid-soundfont-gm": lambda: os.path.exists(SOUND_FONT),
    "python3-aubio": lambda: subprocess.run(["/usr/bin/python3", "-c", "import aubio"],
                                            capture_output=True).returncode == 0,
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


def notes(programs, per_program):
    """(program, name, MIDI note) for every note of a set."""
    out = []
    for i, (program, name, lo, hi) in enumerate(programs):
        # Evenly over the instrument's range, shifted a little per program
        # so that the whole set covers every pitch class.
        span = hi - lo
        for k in range(per_program):
            note = lo + round(k * span / (per_program - 1))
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


def bend(semitones):
    """The pitch bend event for an offset in semitones."""
    value = 8192 + round(semitones / BEND_RANGE * 8191)
    return bytes([0xE0, value & 0x7F, value >> 7])


def vibrato_offset(seconds):
    """The vibrato's offset in semitones, seconds after the note's start."""
    return VIBRATO_DEPTH * math.sin(2.0 * math.pi * VIBRATO_RATE * seconds)


def slot_seconds(kind):
    return LEAD + KINDS[kind][0] + TAIL


def midi_file(path, sequence, kind):
    """One track, 1 ms a tick: for each note a program change, the note on,
    the vibrato's pitch bends, the note off, each note LEAD after its slot
    begins."""
    hold_ms = round(KINDS[kind][0] * 1000)
    slot = round(slot_seconds(kind) * 1000)
    timed = []  # (tick, event)
    for i, (program, _, note) in enumerate(sequence):
        start = i * slot + round(LEAD * 1000)
        timed.append((start, bytes([0xC0, program])))
        timed.append((start, bytes([0x90, note, 100])))
        if kind == "vibrato":
            for ms in range(0, hold_ms + 1, BEND_STEP):
                timed.append((start + ms, bend(vibrato_offset(ms / 1000.0))))
            timed.append((start + hold_ms + 1, bend(0.0)))
        timed.append((start + hold_ms, bytes([0x80, note, 0])))
    timed.sort(key=lambda te: te[0])  # stable: the order given within a tick
    events = bytearray()
    now = 0
    for tick, event in timed:
        events += vlq(tick - now) + event
        now = tick
    events += vlq(len(sequence) * slot - now) + b"\xff\x2f\x00"
    tempo = vlq(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")
    track = tempo + events
    with open(path, "wb") as f:  # 500 ticks a quarter note at 120 a minute
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 500))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def render(sequence, kind, folder, tag):
    """Renders the notes with fluidsynth (no reverb, no chorus) as 32-bit
    floats, mixed to one channel by averaging; returns the raw file's path."""
    mid = os.path.join(folder, "%s-%s.mid" % (tag, kind))
    raw = os.path.join(folder, "%s-%s.raw" % (tag, kind))
    midi_file(mid, sequence, kind)
    subprocess.run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "0.6", "-r",
                    str(SAMPLE_RATE), "-F", raw, "-T", "raw", "-O", "float", "-E", "little",
                    SOUND_FONT, mid], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    stereo = np.fromfile(raw, dtype="<f4").reshape(-1, 2).astype(np.float64)
    mono = (stereo[:, 0] + stereo[:, 1]) / 2.0
    mono.astype("<f8").tofile(raw)
    return raw


def note_samples(raw, kind, index, condition, seed):
    """The samples of note index under a condition."""
    slot = round(slot_seconds(kind) * SAMPLE_RATE)
    x = np.fromfile(raw, dtype="<f8", count=slot, offset=index * slot * 8)
    if len(x) < slot:
        x = np.concatenate([x, np.zeros(slot - len(x))])
    _, level, noise = CONDITIONS[condition]
    if level is None:
        peak = np.max(np.abs(x))
        x = x * (LOUD_PEAK / peak if peak > 0 else 1.0)
    else:
        x = x * 10.0 ** (level / 20.0)
    if noise:
        lo, hi = held_part(kind)
        part = x[round(lo * SAMPLE_RATE):round(hi * SAMPLE_RATE)]
        power = float(np.mean(part * part))
        rng = np.random.default_rng(seed)
        x = x + rng.standard_normal(len(x)) * math.sqrt(power / 10.0 ** (NOISE_SNR / 10.0))
    return x


def held_part(kind):
    """The held part counted, in seconds from the slot's start."""
    lo, hi = KINDS[kind][1]
    return LEAD + lo, LEAD + hi


def midi_of(hz):
    with np.errstate(divide="ignore", invalid="ignore"):
        return 69.0 + 12.0 * np.log2(np.asarray(hz, dtype=np.float64) / 440.0)


_kd = None
_aubio = None


def start_worker(python_path):
    global _kd, _aubio
    sys.path.insert(0, python_path)
    import aubio
    import kivdescriptors
    _kd, _aubio = kivdescriptors, aubio


def aubio_frames(x, method, lo, hi):
    """aubio's estimates (MIDI, NaN for no answer) and the centres of their
    windows, for the frames centred between lo and hi seconds."""
    p = _aubio.pitch(method, AUBIO_BUFFER, HOP, SAMPLE_RATE)
    p.set_unit("Hz")
    p.set_silence(-200.0)  # the lowest it takes: no silence gate
    # Block b ends the window b·hop + hop − buffer … b·hop + hop − 1: its
    # centre is (b + 1)·hop − buffer/2. Only the blocks the counted frames
    # need are run.
    first = max(0, math.ceil((lo * SAMPLE_RATE + AUBIO_BUFFER / 2) / HOP) - 1)
    start = max(0, (first + 1) * HOP - AUBIO_BUFFER)
    times, values = [], []
    b = start // HOP
    data = x.astype(np.float32)
    while True:
        centre = ((b + 1) * HOP - AUBIO_BUFFER / 2) / SAMPLE_RATE
        if centre > hi:
            break
        block = data[b * HOP:(b + 1) * HOP]
        if len(block) < HOP:
            block = np.concatenate([block, np.zeros(HOP - len(block), dtype=np.float32)])
        hz = float(p(block)[0])
        if centre >= lo:
            times.append(centre)
            values.append(hz if hz > 0.0 else math.nan)
        b += 1
    return np.array(times), midi_of(values)


def analyse(task):
    """Per-frame estimates of one note under one condition: the frame times
    and the estimates in MIDI pitch (NaN for no answer) of each estimator."""
    raw, kind, index, condition, seed, package, sizes = task
    x = note_samples(raw, kind, index, condition, seed)
    lo, hi = held_part(kind)
    r = _kd.analyze(x, sr=SAMPLE_RATE, package=package, **sizes)
    t = r["time"]
    keep = (t >= lo) & (t <= hi)
    # kiv.fund repeats its last pitch with amplitude 0 when no pitch wins:
    # no answer.
    fund = np.where(r["fund_amp"] > 0.0, r["fund_pitch"], np.nan)[keep]
    virt = r["virtfund"]
    virt = midi_of(np.where(virt > 0.0, virt, np.nan))[keep]
    out = {"fund_pitch": (t[keep], fund), "virtfund": (t[keep], virt)}
    for method, name in (("yin", "aubio yin"), ("yinfft", "aubio yinfft")):
        out[name] = aubio_frames(x, method, lo, hi)
    out["voiced"] = (t[keep], r["voiced"][keep] > 0.0)
    return out


def noise_samples(colour, level_db, seed):
    """NOISE_SECONDS of Gaussian noise whose power falls as 1/f^exponent
    (shaped in one transform of the whole, the mean removed), scaled to an
    RMS level in dBFS."""
    n = round(NOISE_SECONDS * SAMPLE_RATE)
    x = np.random.default_rng(seed).standard_normal(n)
    exponent = NOISE_COLOURS[colour]
    if exponent:
        spectrum = np.fft.rfft(x)
        f = np.fft.rfftfreq(n, 1.0 / SAMPLE_RATE)
        spectrum[1:] *= f[1:] ** (-exponent / 2.0)
        spectrum[0] = 0.0
        x = np.fft.irfft(spectrum, n)
    return x * (10.0 ** (level_db / 20.0) / math.sqrt(float(np.mean(x * x))))


def analyse_noise(task):
    """The shares of the frames of one noise that are voiced, that have a
    fund_pitch, and that aubio's estimators give a pitch for."""
    colour, level_db, seed, package, sizes = task
    x = noise_samples(colour, level_db, seed)
    r = _kd.analyze(x, sr=SAMPLE_RATE, package=package, **sizes)
    out = {"voiced": float(np.mean(r["voiced"] > 0.0)),
           "fund_pitch": float(np.mean(r["fund_amp"] > 0.0))}
    seconds = len(x) / SAMPLE_RATE
    for method, name in (("yin", "aubio yin"), ("yinfft", "aubio yinfft")):
        _, values = aubio_frames(x, method, 0.0, seconds)
        out[name] = float(np.mean(~np.isnan(values)))
    return out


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


def reference(note, kind, times):
    """The note's pitch at each frame time (the vibrato's, for that kind)."""
    ref = np.full(len(times), float(note))
    if kind == "vibrato":
        ref += VIBRATO_DEPTH * np.sin(2.0 * np.pi * VIBRATO_RATE * (times - LEAD))
    return ref


def score(sequence, kind, results):
    """Note verdicts and frame counts of each estimator."""
    counts = {e: {"right": 0, "octave": 0, "other": 0, "none": 0, "frames": 0, "pitch": 0,
                  "chroma": 0} for e in ESTIMATES}
    # Frames where aubio's YIN is right, and of those the ones called voiced.
    counts["voicing"] = {"yin right": 0, "voiced": 0}
    medians = []
    for (_, _, note), result in zip(sequence, results):
        row = {}
        for e in ESTIMATES:
            times, values = result[e]
            answered = values[~np.isnan(values)]
            median = float(np.median(answered)) if len(answered) else None
            row[e] = median
            c = counts[e]
            c[verdict(median, note)] += 1
            error = np.abs(values - reference(note, kind, times))
            c["frames"] += len(values)
            c["pitch"] += int(np.sum(error <= 0.5))
            folded = np.abs(error - 12.0 * np.round(error / 12.0))
            c["chroma"] += int(np.sum(folded <= 0.5))
        # The voicing of each kiv frame against aubio's YIN at the nearest
        # window centre.
        times, voiced = result["voiced"]
        yin_times, yin = result["aubio yin"]
        nearest = np.abs(times[:, None] - yin_times[None, :]).argmin(axis=1)
        right = np.abs(yin[nearest] - reference(note, kind, yin_times[nearest])) <= 0.5
        counts["voicing"]["yin right"] += int(np.sum(right))
        counts["voicing"]["voiced"] += int(np.sum(right & voiced))
        medians.append(row)
    return counts, medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--build", default=os.path.join(here, "..", "build"),
                        help="the build whose module and plug-ins run (default: build)")
    parser.add_argument("--set", choices=["bench", "held-out", "tuning", "both"], default="both",
                        help="the notes (default: both sets)")
    parser.add_argument("--conditions", default=",".join(CONDITIONS),
                        help="comma-separated conditions (default: all)")
    parser.add_argument("--workers", type=int, default=min(4, os.cpu_count() or 1),
                        help="processes analysing at once (default: 4)")
    parser.add_argument("--fft", type=int, default=1024, help="kiv analyze's FFT size")
    parser.add_argument("--pitch-fft", type=int, default=4096, help="kiv analyze's peaks' FFT size")
    parser.add_argument("--list", action="store_true", help="print every note's estimates")
    parser.add_argument("--details", action="store_true",
                        help="also octave errors, other errors and notes without answer")
    parser.add_argument("--no-noise", action="store_true",
                        help="leave out the voicing figures on noise")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    python_path = os.path.join(build, "python")
    package = os.path.join(build, "package", "kiv.descriptors")
    if not os.path.isdir(os.path.join(python_path, "kivdescriptors")):
        sys.exit("pitch_bench: no kivdescriptors module in %s: build it first (scripts/test.sh)"
                 % python_path)
    conditions = [c.strip() for c in args.conditions.split(",") if c.strip()]
    for c in conditions:
        if c not in CONDITIONS:
            sys.exit("pitch_bench: no condition %r (%s)" % (c, ", ".join(CONDITIONS)))
    install_missing()

    sets = ["bench", "held-out"] if args.set == "both" else [args.set]
    print("kiv analyze (%s, FFT %d, peaks' FFT %d) against aubio's YIN and YIN-FFT "
          "(window %d, silence gate off), hop %d"
          % (build, args.fft, args.pitch_fft, AUBIO_BUFFER, HOP))
    print("right: the median over the held part within half a semitone; per frame: raw pitch "
          "and raw chroma accuracy over the frames of the held part")
    with tempfile.TemporaryDirectory(prefix="kiv-pitch-") as folder, \
            Pool(args.workers, start_worker, (python_path,)) as pool:
        for name in sets:
            programs, per_program = SETS[name]
            sequence = notes(programs, per_program)
            kinds = sorted({CONDITIONS[c][0] for c in conditions})
            raws = {k: render(sequence, k, folder, name) for k in kinds}
            sizes = {"fft": args.fft, "pitch_fft": args.pitch_fft}
            tasks = [(raws[CONDITIONS[c][0]], CONDITIONS[c][0], i, c, 1000003 * i + 7, package,
                      sizes) for c in conditions for i in range(len(sequence))]
            flat = pool.map(analyse, tasks, chunksize=4)
            total = len(sequence)
            print()
            print("%s set: %d notes of %d programs, MIDI %d to %d"
                  % (name, total, len(programs), min(n for _, _, n in sequence),
                     max(n for _, _, n in sequence)))
            table = {}
            for k, c in enumerate(conditions):
                kind = CONDITIONS[c][0]
                table[c] = score(sequence, kind, flat[k * total:(k + 1) * total])
            print()
            print("| notes right of %d | %s |" % (total, " | ".join(conditions)))
            print("|---|%s" % ("---|" * len(conditions)))
            for e in ESTIMATES:
                print("| %s | %s |" % (e, " | ".join(str(table[c][0][e]["right"])
                                                     for c in conditions)))
            print()
            print("| frames: raw pitch / raw chroma accuracy, %% | %s |" % " | ".join(conditions))
            print("|---|%s" % ("---|" * len(conditions)))
            for e in ESTIMATES:
                cells = []
                for c in conditions:
                    n = table[c][0][e]
                    cells.append("%.1f / %.1f" % (100.0 * n["pitch"] / n["frames"],
                                                  100.0 * n["chroma"] / n["frames"]))
                print("| %s | %s |" % (e, " | ".join(cells)))
            print()
            print("| voicing: frames called voiced of those where aubio YIN is right, %% | %s |"
                  % " | ".join(conditions))
            print("|---|%s" % ("---|" * len(conditions)))
            cells = []
            for c in conditions:
                v = table[c][0]["voicing"]
                cells.append("%.1f (of %d)" % (100.0 * v["voiced"] / max(v["yin right"], 1),
                                               v["yin right"]))
            print("| `voiced` | %s |" % " | ".join(cells))
            if args.details:
                for kind_of in ("octave", "other", "none"):
                    print()
                    print("| notes: %s | %s |" % (kind_of, " | ".join(conditions)))
                    print("|---|%s" % ("---|" * len(conditions)))
                    for e in ESTIMATES:
                        print("| %s | %s |" % (e, " | ".join(str(table[c][0][e][kind_of])
                                                             for c in conditions)))
            if args.list:
                for c in conditions:
                    print()
                    print("%s, %s:" % (name, c))
                    print("%-24s %4s  %8s %8s %8s %8s"
                          % ("program", "note", "fund", "virtfund", "yin", "yinfft"))
                    for (_, pname, note), row in zip(sequence, table[c][1]):
                        cells = ["%8s" % ("-" if row[e] is None else "%.2f" % row[e])
                                 for e in ESTIMATES]
                        print("%-24s %4d  %s" % (pname[:24], note, " ".join(cells)))
        if not args.no_noise:
            noises = [(colour, level) for colour in NOISE_COLOURS for level in NOISE_LEVELS]
            tasks = [(colour, level, 7919 * i + 11, package,
                      {"fft": args.fft, "pitch_fft": args.pitch_fft})
                     for i, (colour, level) in enumerate(noises)]
            shares = pool.map(analyse_noise, tasks)
            names = ["%s %g" % (colour, level) for colour, level in noises]
            print()
            print("noise: %g s each of white, pink and brown noise at %s dBFS RMS"
                  % (NOISE_SECONDS, ", ".join("%g" % level for level in NOISE_LEVELS)))
            print()
            print("| frames, %% | %s |" % " | ".join(names))
            print("|---|%s" % ("---|" * len(names)))
            for key, label in (("voiced", "`voiced`"), ("fund_pitch", "`fund_pitch` given"),
                               ("aubio yin", "aubio YIN gives a pitch"),
                               ("aubio yinfft", "aubio YIN-FFT gives a pitch")):
                print("| %s | %s |" % (label, " | ".join("%.1f" % (100.0 * s[key])
                                                          for s in shares)))


if __name__ == "__main__":
    main()

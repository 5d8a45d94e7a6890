#!/usr/bin/env python3
"""The collection in real Pd, against the stand-in host on the same input.

For a signal class: a test sound plays through the class's abstraction
(pd/patches/kiv.NAME~.pfft.pd) in Pd headless, twice: once with the
object's attributes given as "@name value" creation arguments, once set by
messages. Taps added to the abstraction write, as float32 arrays
([soundfiler] write -bytes 4), the spectra the object received and what it
output. The same spectra then go through `kiv frames` with the same box
arguments or messages; every Pd value must equal the stand-in host's result
rounded to float32.

For a message class: lists go to two objects (creation arguments, messages)
and what they answer is written likewise; `kiv send` answers the same lists.

  real_pd_test.py --pd PD --kiv KIV --externals DIR CLASS
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

SR = 44100
STRIDE = 1024  # the room of one list in a list recording

# Each class: the FFT size and overlap of its abstraction, the creation
# arguments of the first object, the messages of the second. Values differ
# from the starting ones and between the two, so that a setting lost shows.
SIGNAL_CASES = {
    "kiv.energy~": (512, 2, "", []),
    "kiv.ampstats~": (1024, 4, "", []),
    "kiv.flux~": (1024, 4, "@frame 3 @mode 1", ["frame 2", "mode 3"]),
    "kiv.centroid~": (512, 2, "@threshold 0.001", ["threshold 0.01"]),
    "kiv.spread~": (2048, 8, "@threshold 0.001", ["threshold 0.01"]),
    "kiv.skewness~": (1024, 4, "@threshold 0.001", ["threshold 0.01"]),
    "kiv.kurtosis~": (512, 2, "@threshold 0.001", ["threshold 0.01"]),
    "kiv.slope~": (1024, 4, "@mode 1", ["mode 1"]),
    "kiv.rolloff~": (1024, 4, "@rolloff 0.5", ["rolloff 0.8"]),
    "kiv.decrease~": (1024, 4, "@binmin 3", ["binmin 5"]),
    "kiv.freqpeak~": (2048, 8, "@threshold 0.0001 @autolength 1 @peaks 8",
                      ["threshold 0.001", "autolength 0", "peaks 12"]),
    "kiv.mel~": (1024, 4, "@bands 12", ["bands 40"]),
    "kiv.bark~": (1024, 4, "", []),
    # No creation arguments apply to it, in Max as in Pd: both hosts ignore
    # these.
    "kiv.flatness~": (1024, 4, "@freq 100 300 1000 3000", ["freq 200 800 2400 6000 12000"]),
}

F = lambda v: float(np.float32(v))  # noqa: E731 - a float32 value, as a double
DCT_LONG = " ".join(repr(F(math.sin(0.37 * i) * 0.5)) for i in range(130))

MESSAGE_CASES = {
    "kiv.fund": ("@grid 0.5 @freqmin 100 @freqmax 2000", ["grid 0.25", "freqmin 50", "freqmax 5000"],
                 ["220 1 440 0.5 660 0.25", "110 1 foo 1 330 0.5", "", "1000 0.125",
                  f"{F(261.63)} 1 {F(523.25)} 1 {F(784.88)} 0.5"]),
    "kiv.virtfund": ("@gridratio 0.02 @max_iterations 5000 @quiet 1",
                     ["gridratio 0.05", "max_iterations 3", "quiet 1"],
                     ["200 300", "220 330 440 550", "100 157 213", "0 0", f"{F(196.5)} {F(393.1)}"]),
    "kiv.slope": ("", [], ["60 62 64 65 67", "1 2 x 4", "5", "", f"{F(0.1)} {F(0.3)} {F(0.2)}"]),
    "kiv.decrease": ("", [], ["1 0.5 0.25 0.125", "0 0 0", "x 1 2", "", f"{F(0.7)} {F(0.1)}"]),
    "kiv.dct": ("@fbe 1", ["fbe 1"], ["1 2 3 4", "0.5 0.25 0 -0.25 -0.5 1 1 1", "", DCT_LONG]),
}


class Failed(Exception):
    pass


def escaped(text):
    return text.replace(";", " \\;").replace(",", " \\,").replace("$", "\\$")


class Patch:
    """A Pd patch, boxes numbered in the order they are made."""

    def __init__(self):
        self.lines, self.connects, self.count = [], [], 0

    def box(self, kind, text):
        self.lines.append(f"#X {kind} 10 {10 + 20 * self.count} {text};")
        self.count += 1
        return self.count - 1

    def obj(self, text):
        return self.box("obj", text)

    def msg(self, text):
        return self.box("msg", text)

    def connect(self, a, o, b, i):
        self.connects.append(f"#X connect {a} {o} {b} {i};")

    def text(self):
        return "\n".join(["#N canvas 0 0 800 600 12;"] + self.lines + self.connects) + "\n"


def write_wav(path, samples):
    data = np.asarray(samples, dtype="<f4").tobytes()
    fmt = struct.pack("<HHIIHH", 3, 1, SR, SR * 4, 4, 32)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + \
        struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_wav(path):
    with open(path, "rb") as f:
        d = f.read()
    i = d.index(b"data")
    n = struct.unpack("<I", d[i + 4:i + 8])[0]
    return np.frombuffer(d[i + 8:i + 8 + n], dtype="<f4")


def test_sound():
    """0.6 s: partials of 220 Hz, a rising sweep, deterministic noise, a
    silence and an impulse."""
    t = np.arange(int(0.6 * SR)) / SR
    s = sum(0.4 / k * np.sin(2 * np.pi * 220 * k * t) for k in range(1, 6))
    s += 0.2 * np.sin(2 * np.pi * (300 * t + 4000 * t * t))
    state, noise = 12345, []
    for _ in range(len(t)):
        state = (1103515245 * state + 12345) % 2 ** 31
        noise.append(state / 2 ** 31 - 0.5)
    s += 0.05 * np.array(noise)
    s[int(0.35 * SR):int(0.45 * SR)] = 0.0
    s[int(0.5 * SR)] = 0.9
    return s.astype(np.float32)


def tapped_abstraction(source, name, box_args, n_fft, outlets, output, prefix, amplitudes):
    """The class's abstraction with the object's creation arguments written
    into its box and taps that record, per block, the spectra the object
    received ([tabsend~]) and its output: per-bin values ([tabsend~]), frame
    values ([snapshot~] of the block, which keeps a not-a-number that
    [tabsend~] would write as 0) or its lists, into arrays PREFIX-..."""
    lines = [l for l in source.split("\n") if l]
    boxes = [l for l in lines if l.startswith("#X ") and not l.startswith("#X connect")]
    index = {l: i for i, l in enumerate(boxes)}
    obj = next(i for l, i in index.items() if l.split(" ", 4)[-1] == name + ";")
    fft = next(i for l, i in index.items() if l.endswith(" rfft~;"))
    if box_args:
        boxes[obj] = boxes[obj][:-1] + " " + box_args + ";"
    extra, connects = [], []

    def add(text):
        extra.append(f"#X obj 700 {20 * len(extra)} {text};")
        return len(boxes) + len(extra) - 1

    taps = [("re", fft, 0), ("im", fft, 1)]
    if output == "bins":
        taps.append(("out0", obj, 0))
    snaps = outlets if output == "value" else 0
    bang = add("bang~")
    trigger = add("t b " + " ".join("b" for _ in range(len(taps) + snaps)))
    counter = add("f")
    step = add("+ 1")
    fan = add("t f f f")
    count = add(f"array set {prefix}-count")
    onset = add(f"* {n_fft}")
    connects += [(bang, 0, trigger, 0), (trigger, 0, counter, 0), (counter, 0, step, 0),
                 (step, 0, fan, 0), (fan, 2, counter, 1), (fan, 1, count, 0), (fan, 0, onset, 0)]
    for k, (tag, src, outlet) in enumerate(taps):
        send = add(f"tabsend~ $0-{tag}")
        add(f"array define $0-{tag} {n_fft}")
        get = add(f"array get $0-{tag}")
        put = add(f"array set {prefix}-{tag}")
        connects += [(src, outlet, send, 0), (trigger, 1 + snaps + k, get, 0), (get, 0, put, 0),
                     (onset, 0, put, 1)]
    for k in range(snaps):
        snap = add("snapshot~")
        rec = add(f"rec-list {prefix}-out{k}")
        connects += [(obj, k, snap, 0), (trigger, 1 + k, snap, 0), (snap, 0, rec, 0)]
    if output == "list":
        rec = add(f"rec-list {prefix}-list")
        connects.append((obj, 0, rec, 0))
    free = f"#X connect {fft} 1 {obj} 1;" if amplitudes else None
    out = [lines[0]] + boxes + extra + [l for l in lines if l.startswith("#X connect") and l != free]
    out += [f"#X connect {a} {o} {b} {i};" for a, o, b, i in connects]
    return "\n".join(out) + "\n"


# A list recorder: [rec-list NAME] writes each list (a float is a list of
# one) at k × STRIDE of the array NAME-data, its length at k of NAME-len, and
# the count of lists into NAME-count.
REC_LIST = f"""#N canvas 0 0 450 300 12;
#X obj 10 10 inlet;
#X obj 10 30 list;
#X obj 10 50 t b a a;
#X obj 10 70 list length;
#X obj 10 90 array set $1-len;
#X obj 10 110 array set $1-data;
#X obj 10 130 f;
#X obj 10 150 + 1;
#X obj 10 170 t f f f;
#X obj 10 190 * {STRIDE};
#X obj 10 210 array set $1-count;
#X connect 0 0 1 0;
#X connect 1 0 2 0;
#X connect 2 2 3 0;
#X connect 3 0 4 0;
#X connect 2 1 5 0;
#X connect 2 0 6 0;
#X connect 6 0 7 0;
#X connect 7 0 8 0;
#X connect 8 2 6 1;
#X connect 8 2 4 1;
#X connect 8 1 10 0;
#X connect 8 0 9 0;
#X connect 9 0 5 1;
"""


def run_pd(args, folder, patch_text, name):
    path = os.path.join(folder, "main.pd")
    with open(path, "w") as f:
        f.write(patch_text)
    try:
        r = subprocess.run([args.pd, "-nogui", "-batch", "-noaudio", "-nomidi", "-stderr",
                            "-r", str(SR), "-path", args.externals, "-path", folder,
                            "-open", path], capture_output=True, text=True,
                           timeout=args.timeout)
    except subprocess.TimeoutExpired:
        raise Failed(f"{name}: the Pd patch did not end within {args.timeout} s")
    log = r.stdout + r.stderr
    if "couldn't create" in log:
        raise Failed(f"{name}: Pd could not create a box:\n{log}")
    if r.returncode != 0:
        raise Failed(f"{name}: pd exited with {r.returncode}:\n{log}")
    return log


def writes(patch, names, folder):
    """A message box writing each array to FOLDER/NAME.wav, as float32."""
    return patch.msg(" \\, ".join(f"write -bytes 4 {folder}/{n}.wav {n}" for n in names))


def kiv(args, argv, stdin, name):
    r = subprocess.run([args.kiv] + argv, input=stdin, capture_output=True, text=True)
    if r.returncode != 0:
        raise Failed(f"{name}: kiv {' '.join(argv)} failed: {r.stderr}")
    return r.stdout.splitlines()


class Compare:
    """Pd values against the stand-in host's, rounded to float32."""

    def __init__(self, name):
        self.name, self.values, self.largest = name, 0, 0.0

    def same(self, pd_values, host_values, where):
        pd_values = np.asarray(pd_values, dtype=np.float32)
        host = np.asarray(host_values, dtype=np.float64)
        if len(pd_values) != len(host):
            raise Failed(f"{self.name} {where}: Pd gave {len(pd_values)} values, the stand-in "
                         f"host {len(host)}")
        rounded = host.astype(np.float32)
        bad = ~((pd_values == rounded) | (np.isnan(pd_values) & np.isnan(rounded)))
        if bad.any():
            k = int(np.argmax(bad))
            raise Failed(f"{self.name} {where}: value {k} is {pd_values[k]!r} in Pd, "
                         f"{host[k]!r} in the stand-in host ({rounded[k]!r} in float32)")
        finite = np.isfinite(host) & np.isfinite(pd_values)
        if finite.any():
            d = np.abs(pd_values[finite].astype(np.float64) - host[finite])
            scale = np.maximum(np.abs(host[finite]), np.finfo(np.float32).tiny)
            self.largest = max(self.largest, float((d / scale).max()))
        self.values += len(host)


def numbers(words):
    return [float(w) for w in words]


def signal_test(args, name, folder):
    n_fft, overlap, box_args, messages = SIGNAL_CASES[name]
    with open(os.path.join(args.externals, name + ".pfft.pd")) as f:
        source = f.read()
    output = ("list" if name in ("kiv.freqpeak~", "kiv.mel~", "kiv.bark~", "kiv.flatness~") else
              "bins" if name == "kiv.energy~" else "value")
    outlets = 4 if name == "kiv.ampstats~" else 1
    sound = test_sound()
    write_wav(os.path.join(folder, "sound.wav"), sound)
    with open(os.path.join(folder, "rec-list.pd"), "w") as f:
        f.write(REC_LIST)
    frames = (len(sound) + SR // 5 + 4 * n_fft) // (n_fft // overlap) + 32  # 200 ms after it
    # Real and imaginary parts with the settings given either way, and the
    # real parts alone as amplitudes.
    instances = [("a", box_args, [], "reim"), ("b", "", messages, "reim"), ("c", "", [], "amp")]
    p = Patch()
    arrays = []
    abstractions = []
    for tag, args_text, _, mode in instances:
        prefix = f"rec{tag}"
        with open(os.path.join(folder, f"tap-{tag}.pd"), "w") as f:
            f.write(tapped_abstraction(source, name, args_text, n_fft, outlets, output, prefix,
                                       mode == "amp"))
        tags = ["re", "im"] + (["out0"] if output == "bins" else [])
        for t in tags:
            arrays.append((f"{prefix}-{t}", frames * n_fft))
        arrays.append((f"{prefix}-count", 1))
        lists = ["list"] if output == "list" else [f"out{k}" for k in range(outlets)]
        for t in lists if output != "bins" else []:
            arrays += [(f"{prefix}-{t}-data", frames * STRIDE), (f"{prefix}-{t}-len", frames),
                       (f"{prefix}-{t}-count", 1)]
    for a, size in arrays:
        p.obj(f"array define {a} {size}")
    p.obj(f"array define sound {len(sound)}")
    load = p.obj("loadbang")
    start = p.obj("t b b b")
    read = p.msg(f"read -resize {folder}/sound.wav sound")
    files = p.obj("soundfiler")
    on = p.msg("\\; pd dsp 1")
    play = p.obj("tabplay~ sound")
    for tag, _, msgs, _ in instances:
        box = p.obj(f"tap-{tag} {n_fft} {overlap}")
        abstractions.append(box)
        p.connect(play, 0, box, 0)
        if msgs:
            m = p.msg(" \\, ".join(msgs))
            p.connect(start, 1, m, 0)
            p.connect(m, 0, box, 1)
    p.connect(load, 0, start, 0)
    p.connect(start, 2, read, 0)
    p.connect(read, 0, files, 0)
    p.connect(start, 1, on, 0)
    p.connect(start, 0, play, 0)
    wait = p.obj("delay 200")
    end = p.obj("t b b b")
    off = p.msg("\\; pd dsp 0")
    write = writes(p, [a for a, _ in arrays], folder)
    quit_ = p.msg("\\; pd quit")
    p.connect(play, 1, wait, 0)
    p.connect(wait, 0, end, 0)
    p.connect(end, 2, off, 0)
    p.connect(end, 1, write, 0)
    p.connect(write, 0, files, 0)
    p.connect(end, 0, quit_, 0)
    run_pd(args, folder, p.text(), name)

    compare = Compare(name)
    n = n_fft // 2
    for tag, args_text, msgs, mode in instances:
        prefix = f"rec{tag}"
        arr = lambda t: read_wav(os.path.join(folder, f"{prefix}-{t}.wav"))  # noqa: E731
        count = int(arr("count")[0])
        if count < 10:
            raise Failed(f"{name}: Pd ran {count} frames only")
        re = arr("re").reshape(-1, n_fft)[:count, :n]
        im = arr("im").reshape(-1, n_fft)[:count, :n]
        frame = (lambda k: np.concatenate([re[k], im[k]])) if mode == "reim" else (lambda k: re[k])
        lines = "".join(" ".join(repr(float(v)) for v in frame(k)) + "\n" for k in range(count))
        argv = ["frames", name] + args_text.split() + ["--sr", str(SR), "--fft", str(n_fft),
                                                       "--hop", str(n_fft // overlap),
                                                       "--input", mode]
        for m in msgs:
            argv += ["-m", m]
        out = [l.split() for l in kiv(args, argv, lines, name)]
        if output == "bins":
            host = [l[3:] for l in out if l[2] == "signal"]
            pd_out = arr("out0").reshape(-1, n_fft)[:count, :n]
            if len(host) != count:
                raise Failed(f"{name} ({tag}): {count} frames in Pd, {len(host)} in the "
                             f"stand-in host")
            for k in range(count):
                compare.same(pd_out[k], numbers(host[k]), f"({tag}) frame {k}")
            continue
        # Lists, or the frame values of each outlet (the first value of the
        # stand-in host's vector: it writes the value over all of it).
        for t in ["list"] if output == "list" else [f"out{o}" for o in range(outlets)]:
            if output == "list":
                host = [l[3:] for l in out if l[2] == "list"]
            else:
                host = [l[3:4] for l in out if l[1] == t[3:] and l[2] == "signal"]
            got = int(arr(f"{t}-count")[0])
            if got != len(host) or got != count:
                raise Failed(f"{name} ({tag}): {t}: {got} in Pd, {len(host)} in the stand-in "
                             f"host, for {count} frames")
            data, lens = arr(f"{t}-data"), arr(f"{t}-len")
            for k, h in enumerate(host):
                length = int(lens[k])
                compare.same(data[k * STRIDE:k * STRIDE + length], numbers(h),
                             f"({tag}) {t} frame {k}")
    return compare


def message_test(args, name, folder):
    box_args, messages, lists = MESSAGE_CASES[name]
    outlets = 2 if name == "kiv.virtfund" else 1
    with open(os.path.join(folder, "rec-list.pd"), "w") as f:
        f.write(REC_LIST)
    p = Patch()
    arrays = []
    instances = [("a", box_args, []), ("b", "", messages)]
    for tag, _, _ in instances:
        for o in range(outlets):
            base = f"rec{tag}-o{o}"
            arrays += [(base + "-data", len(lists) * STRIDE), (base + "-len", len(lists)),
                       (base + "-count", 1)]
    for a, size in arrays:
        p.obj(f"array define {a} {size}")
    load = p.obj("loadbang")
    start = p.obj("t b b b")
    sends = p.msg(" \\, ".join("list " + l if l else "list" for l in lists))
    p.connect(load, 0, start, 0)
    p.connect(start, 1, sends, 0)
    for tag, args_text, msgs in instances:
        obj = p.obj(f"{name} {args_text}".strip())
        p.connect(sends, 0, obj, 0)
        if msgs:
            m = p.msg(" \\, ".join(msgs))
            p.connect(start, 2, m, 0)
            p.connect(m, 0, obj, 0)
        for o in range(outlets):
            rec = p.obj(f"rec-list rec{tag}-o{o}")
            if name == "kiv.virtfund" and o == 1:
                route = p.obj("route success")
                p.connect(obj, o, route, 0)
                p.connect(route, 0, rec, 0)
            else:
                p.connect(obj, o, rec, 0)
    files = p.obj("soundfiler")
    write = writes(p, [a for a, _ in arrays], folder)
    quit_ = p.msg("\\; pd quit")
    p.connect(start, 0, write, 0)
    p.connect(write, 0, files, 0)
    p.connect(start, 0, quit_, 0)
    run_pd(args, folder, p.text(), name)

    compare = Compare(name)
    for tag, args_text, msgs in instances:
        argv = ["send", name] + args_text.split()
        for m in msgs:
            argv += ["-m", m]
        out = [l.split() for l in kiv(args, argv, "".join(l + "\n" for l in lists), name)]
        for o in range(outlets):
            host = [l[2:] for l in out if l[0] == str(o) and l[1] != "calculation_time"]
            base = f"rec{tag}-o{o}"
            arr = lambda t: read_wav(os.path.join(folder, f"{base}{t}.wav"))  # noqa: E731
            got = int(arr("-count")[0])
            if got != len(host):
                raise Failed(f"{name} ({tag}): outlet {o} sent {got} messages in Pd, "
                             f"{len(host)} in the stand-in host")
            data, lens = arr("-data"), arr("-len")
            for k, h in enumerate(host):
                length = int(lens[k])
                compare.same(data[k * STRIDE:k * STRIDE + length], numbers(h),
                             f"({tag}) outlet {o} message {k}")
    return compare


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pd", default="pd")
    ap.add_argument("--kiv", required=True)
    ap.add_argument("--externals", required=True)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("classes", nargs="+")
    args = ap.parse_args()
    failed = 0
    for name in args.classes:
        with tempfile.TemporaryDirectory(prefix="kiv-pd-") as folder:
            if os.environ.get("KIV_PD_KEEP"):
                folder = tempfile.mkdtemp(prefix="kiv-pd-kept-")
            try:
                if name in SIGNAL_CASES:
                    c = signal_test(args, name, folder)
                elif name in MESSAGE_CASES:
                    c = message_test(args, name, folder)
                else:
                    raise Failed(f"{name}: no case for this class")
                print(f"{name}: {c.values} values equal to the stand-in host's in float32; "
                      f"largest relative difference before rounding {c.largest:.3g}")
            except Failed as e:
                print(f"FAILED {e}", file=sys.stderr)
                failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The hostile-file corpus: sound files that lie, break or are not files at
all, made here from a few well-formed sounds, each run through
`kiv analyze` with its expected exit code and warning. Where the run fails,
no output may be left; where it succeeds, the table and the picture are
there and whole. No temporary file may stay either way.

usage: hostile.py --kiv KIV --sounds MAKE_SOUNDS --work FOLDER [-j N]
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import threading

RATE = 8000


def wav(frames=RATE, rate=RATE, channels=1, bits=16, fmt_code=1, data=None,
        data_size=None, riff_size=None, fmt_size=16, block_align=None):
    """A WAV file; every header field can be set to a lie."""
    if data is None:
        data = b"".join(struct.pack("<h", (i * 37) % 2000 - 1000)
                        for i in range(frames * channels))
    if block_align is None:
        block_align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", fmt_code, channels & 0xFFFF, rate & 0xFFFFFFFF,
                      (rate * block_align) & 0xFFFFFFFF, block_align & 0xFFFF, bits)
    fmt += b"\0" * max(0, fmt_size - 16) if fmt_size <= 64 else b""
    body = (b"WAVE" + b"fmt " + struct.pack("<I", fmt_size) + fmt + b"data" +
            struct.pack("<I", len(data) if data_size is None else data_size) + data)
    return b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


def float_wav(values):
    data = b"".join(struct.pack("<f", v) for v in values)
    return wav(bits=32, fmt_code=3, data=data)


def ogg_pages(b):
    pages, at = [], b.find(b"OggS")
    while at >= 0:
        pages.append(at)
        at = b.find(b"OggS", at + 4)
    return pages


def broken_crc(b, pages):
    b = bytearray(b)
    for p in pages:
        b[p + 22] ^= 0xFF
    return bytes(b)


def flipped(b, start, count):
    b = bytearray(b)
    for i in range(start, min(start + count, len(b))):
        b[i] ^= 0x5A
    return bytes(b)


def flac_total(b, total):
    """The 36-bit sample count of the stream information set to total."""
    b = bytearray(b)
    b[21] = (b[21] & 0xF0) | ((total >> 32) & 0x0F)
    b[22:26] = struct.pack(">I", total & 0xFFFFFFFF)
    return bytes(b)


def flac_rate(b, rate):
    """The 20-bit sample rate of the stream information (bytes 18 to 20)."""
    b = bytearray(b)
    b[18] = (rate >> 12) & 0xFF
    b[19] = (rate >> 4) & 0xFF
    b[20] = ((rate & 0x0F) << 4) | (b[20] & 0x0F)
    return bytes(b)


def cases(base):
    """(name, file name, content or a maker, extra arguments, exit code,
    text expected on stderr, or None)."""
    flac, ogg, aiff, au = (base[k] for k in ("flac", "ogg", "aiff", "au"))
    pages = ogg_pages(ogg)
    ok = 0
    # A stream (a FIFO) cannot be measured: there a cut shows as a warning.
    return [
        # Not sound files at all.
        ("empty file", "empty.wav", b"", [], 65, "empty"),
        ("text file", "text.wav", b"this is a text, not a sound\n" * 20, [], 65, "not a sound file"),
        ("random bytes", "noise.wav", bytes((i * 7919 + 13) % 251 for i in range(5000)), [], 65, None),
        ("a directory", "folder.wav", "dir", [], 66, "is a directory"),
        ("missing", "missing.wav", None, [], 66, "no such file"),
        ("dangling link", "dangling.wav", "dangling", [], 66, "no such file"),
        ("link loop", "loop.wav", "loop", [], 66, None),
        # WAV headers that lie.
        ("wav: valid", "valid.wav", wav(), [], ok, None),
        ("wav: truncated header", "shortheader.wav", wav()[:20], [], 65, None),
        ("wav: header only", "headeronly.wav", wav(data=b""), [], 65, None),
        # libsndfile gives a regular file's length as far as its data goes.
        ("wav: data cut short", "cut.wav", wav()[:44 + RATE], [], ok, None),
        ("wav: data size the largest", "hugedata.wav", wav(data_size=0xFFFFFFFF), [], ok, None),
        ("wav: RIFF size 0", "riff0.wav", wav(riff_size=0), [], ok, None),
        ("wav: zero channels", "chan0.wav", wav(channels=0, block_align=2, data=b"\0" * 2000), [], 65, None),
        ("wav: 65535 channels", "chanmax.wav", wav(frames=4, channels=65535, block_align=2), [], 65, None),
        ("wav: 1024 channels", "chan1024.wav", wav(frames=64, channels=1024), [], ok, None),
        ("wav: sample rate 0", "rate0.wav", wav(rate=0), [], 65, None),
        ("wav: sample rate 1", "rate1.wav", wav(rate=1), [], ok, None),
        ("wav: largest sample rate", "ratemax.wav", wav(rate=0xFFFFFFFF), [], 65, None),
        ("wav: 0 bits per sample", "bits0.wav", wav(bits=0), [], 65, None),
        ("wav: unknown format code", "fmt.wav", wav(fmt_code=0x1234), [], 65, None),
        ("wav: fmt chunk size huge", "fmthuge.wav", wav(fmt_size=0x7FFFFFFF), [], 65, None),
        ("wav: NaN and infinite samples", "nan.wav",
         float_wav([float("nan"), float("inf"), 0.5, -0.5] * 2000), [], ok, "NaN or infinite"),
        ("wav: channel not there", "mono.wav", wav(), ["--channel", "2"], 65, "no channel 2"),
        # FLAC.
        ("flac: valid", "valid.flac", flac, [], ok, None),
        ("flac: bytes flipped mid-stream", "flipped.flac", flipped(flac, len(flac) // 2, 400), [],
         65, "damaged"),
        ("flac: truncated", "cut.flac", flac[:len(flac) // 3], [], 65, "damaged"),
        ("flac: magic only", "magic.flac", flac[:4], [], 65, None),
        ("flac: claims 2^36 - 1 samples", "lie.flac", flac_total(flac, (1 << 36) - 1), [], ok,
         "ended after 94 of 268435456 frames"),
        ("flac: claims no length", "nolength.flac", flac_total(flac, 0), [], ok, None),
        ("flac: sample rate 0", "rate0.flac", flac_rate(flac, 0), [], 65, None),
        # OGG.
        ("ogg: valid", "valid.ogg", ogg, [], ok, None),
        ("ogg: last page damaged (length unknown)", "lastpage.ogg",
         broken_crc(ogg, pages[-1:]), [], ok, None),
        ("ogg: every audio page damaged", "allpages.ogg", broken_crc(ogg, pages[2:]), [], 65,
         "no audio"),
        ("ogg: truncated", "cut.ogg", ogg[:len(ogg) // 2], [], 65, "no audio"),
        ("ogg: headers only", "headers.ogg", ogg[:pages[2]], [], 65, None),
        # AIFF and AU.
        ("aiff: valid", "valid.aiff", aiff, [], ok, None),
        ("aiff: truncated", "cut.aiff", aiff[:len(aiff) // 2], [], ok, None),
        ("au: valid", "valid.au", au, [], ok, None),
        ("au: data size unknown", "unknown.au", au[:8] + b"\xff\xff\xff\xff" + au[12:], [], ok,
         None),
        ("au: truncated", "cut.au", au[:len(au) // 2], [], ok, None),
        # Names and streams.
        ("name not UTF-8", b"bad\xff\xfe.wav", wav(), [], ok, None),
        ("name with an escape sequence, missing", b"x\x1b[31mred.wav", None, [], 66,
         "x\\x1b[31mred.wav"),
        ("FIFO carrying a WAV", "fifo.wav", ("fifo", wav()), [], ok, None),
        ("FIFO carrying a cut WAV", "fifocut.wav", ("fifo", wav()[:44 + RATE]), [], ok,
         "ended after"),
        ("FIFO carrying nothing", "fifoempty.wav", ("fifo", b""), [], 65, None),
    ]


def run_case(args, index, case, inputs, outputs):
    name, file_name, content, extra, code, expected = case
    fsname = os.fsencode(file_name)
    path = os.path.join(os.fsencode(inputs), fsname)
    feeder = None
    if content == "dir":
        os.mkdir(path)
    elif content == "dangling":
        os.symlink(b"nowhere.wav", path)
    elif content == "loop":
        os.symlink(fsname, path)
    elif isinstance(content, tuple):
        os.mkfifo(path)

        def feed(data=content[1]):
            with open(path, "wb") as f:
                f.write(data)
        feeder = threading.Thread(target=feed)
        feeder.start()
    elif content is not None:
        with open(path, "wb") as f:
            f.write(content)
    out = os.path.join(os.fsencode(outputs), b"case%d" % index)
    os.mkdir(out)
    table = os.path.join(out, b"t.json" if index % 2 else b"t.csv")
    picture = os.path.join(out, b"p.png")
    command = [os.fsencode(args.kiv), b"analyze", b"-q", path, b"-o", table, b"--plot", picture]
    command += [os.fsencode(e) for e in extra]
    try:
        r = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired as e:
        # The case is named; the run is killed (subprocess.run does) and the FIFO's feeder let go.
        if feeder:
            try:
                os.close(os.open(path, os.O_RDONLY | os.O_NONBLOCK))
            except OSError:
                pass
            feeder.join()
        err = (e.stderr or b"").decode("utf-8", "replace")
        return name, ["no answer within 120 s: the program hung"], err
    if feeder:
        feeder.join()
    err = r.stderr.decode("utf-8", "replace")
    problems = []
    if r.returncode != code:
        problems.append("exit code %d, expected %d" % (r.returncode, code))
    if expected and expected not in err:
        problems.append("no \"%s\" on stderr" % expected)
    if code != 0 and len(err.strip().splitlines()) != 1:
        problems.append("%d lines on stderr, expected one" % len(err.strip().splitlines()))
    if "\x1b" in err:
        problems.append("a raw escape character on stderr")
    left = sorted(os.listdir(out))
    if code == 0:
        if left != sorted([os.path.basename(table), b"p.png"]):
            problems.append("outputs %s" % left)
        else:
            data = open(table, "rb").read()
            if table.endswith(b".json"):
                try:
                    j = json.loads(data)
                    if j["metadata"]["frames"] != len(j["columns"]["frame"]):
                        problems.append("JSON frames %s against %d rows" % (
                            j["metadata"]["frames"], len(j["columns"]["frame"])))
                except ValueError as e:
                    problems.append("JSON does not parse: %s" % e)
            elif not data.startswith(b"frame,time,") or not data.endswith(b"\n"):
                problems.append("the CSV table is not whole")
            if not open(picture, "rb").read(8) == b"\x89PNG\r\n\x1a\n":
                problems.append("the picture is not a PNG")
    elif left:
        problems.append("files left after a failure: %s" % left)
    return name, problems, err


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kiv", required=True)
    parser.add_argument("--sounds", required=True, help="the program that writes the base sounds")
    parser.add_argument("--work", required=True)
    parser.add_argument("-j", type=int, default=2)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    inputs, outputs = os.path.join(args.work, "in"), os.path.join(args.work, "out")
    os.makedirs(inputs)
    os.makedirs(outputs)
    subprocess.run([args.sounds, args.work], check=True)
    base = {}
    for k in ("flac", "ogg", "aiff", "au"):
        with open(os.path.join(args.work, "base." + k), "rb") as f:
            base[k] = f.read()
    all_cases = cases(base)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        runs = [pool.submit(run_case, args, i, c, inputs, outputs) for i, c in enumerate(all_cases)]
        for run in runs:
            name, problems, err = run.result()
            if problems:
                failed += 1
                print("FAIL %s: %s\n     stderr: %s" % (name, "; ".join(problems), err.strip()))
    # Nothing temporary stays anywhere, inputs' folder included.
    for folder, _, names in os.walk(os.fsencode(args.work)):
        for n in names:
            if n.startswith(b".kiv-"):
                failed += 1
                print("FAIL a temporary file stayed: %s" % os.path.join(folder, n))
    print("%d cases, %d failed" % (len(all_cases), failed))
    if failed == 0:
        shutil.rmtree(args.work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

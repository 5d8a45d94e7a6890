"""kiv analyze at a terminal: a summary a person can read in place of the
table, which a pipe, a file or -o - still get byte for byte."""

import os
import pty
import subprocess

from conftest import KIV, run_kiv


def on_terminal(*args):
    """Runs kiv with its standard output on a pseudo-terminal; returns
    (exit code, what the terminal showed, stderr text)."""
    leader, follower = pty.openpty()
    try:
        p = subprocess.Popen([KIV, *map(str, args)], stdout=follower, stderr=subprocess.PIPE,
                             stdin=subprocess.DEVNULL)
        os.close(follower)
        follower = None
        shown = b""
        while True:
            try:
                data = os.read(leader, 65536)
            except OSError:  # the program closed its side
                break
            if not data:
                break
            shown += data
        err = p.stderr.read().decode()
        code = p.wait()
    finally:
        os.close(leader)
        if follower is not None:
            os.close(follower)
    return code, shown.decode().replace("\r\n", "\n"), err


def test_a_terminal_gets_a_summary_and_is_told_how_to_get_the_table(sounds):
    path = sounds["mono"][0]
    objects = ["-x", "kiv.spread~", "-x", "kiv.mel~", "-x", "kiv.freqpeak~ @peaks 4",
               "-x", "kiv.fund"]
    code, shown, err = on_terminal("analyze", "-q", path, *objects)
    assert code == 0 and err == ""
    _, csv, _ = run_kiv("analyze", "-q", path, *objects)
    header, *table = csv.decode().splitlines()
    n = len(table)
    lines = shown.splitlines()
    assert lines[0].startswith("%s: %d frames (" % (path, n)) and "22050 Hz" in lines[0]
    assert "FFT 1024, hop 256 (overlap 4), hann window" in lines[1]
    rows = {line.split()[0]: line for line in lines[3:lines.index("", 3)]}
    assert "frame,time" not in shown
    # Each column, numbered ones by their group, with its unit and figures.
    assert list(rows) == ["column", "frame", "time", "spread", "mel_1", "freqpeak_freq_1",
                          "freqpeak_amp_1", "fund_pitch", "fund_amp"]
    assert rows["spread"].split()[1] == "Hz²" and rows["fund_pitch"].split()[1] == "MIDI"
    assert rows["mel_1"].split()[:3] == ["mel_1", "…", "24"]
    assert rows["frame"].split()[1:] == ["0", "%g" % ((n - 1) / 2), str(n - 1), str(n)]
    assert "-o table.csv" in shown and "(%d columns, %d rows)" % (len(header.split(",")), n) in shown

    # -o - is the table on the terminal; a pipe gets it as before.
    code, shown, _ = on_terminal("analyze", "-q", path, *objects, "-o", "-")
    assert code == 0 and shown.encode() == csv


def test_a_failure_at_a_terminal_shows_no_summary(tmp_path):
    code, shown, err = on_terminal("analyze", "-q", tmp_path / "missing.wav")
    assert code == 66 and shown == "" and "missing.wav" in err

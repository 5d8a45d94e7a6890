"""README's examples as a reader runs them: every ```sh and ```python block
taken from README.md itself, in its order, so that the two cannot drift.

A block runs in a folder of its own that holds the sound files the README
names (song.wav, take.flac, voice.wav, a.wav, b.flac, sounds/...), with
HOME a fresh folder, so that ~/.local and ~/.venvs/kiv are the test's, and
with ~/.local/bin first on PATH, as the README asks. A sh block runs with
bash -e; its lines that start with "# " after a command are that command's
output, line for line ("..." stands for any text). A python block is saved
as a script and run with ~/.venvs/kiv/bin/python once a block has made
that environment, else with the interpreter of the tests.

The comment line just before a block may say how to run it:
  <!-- readme-test: in the project's folder -->    cwd is the project's folder
  <!-- readme-test: not run: REASON -->            skipped (installs into
      the system, needs another machine, or is a stage CI runs itself)
pytest reports the skipped blocks, each with its reason, in its count of
skipped tests.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

import numpy as np
import pytest

from conftest import KIV, ROOT, tone, write_wav

README = ROOT / "README.md"
BLOCK = re.compile(r"^```(sh|python)\n(.*?)^```\n", re.M | re.S)
MARK = re.compile(r"<!-- readme-test: (in the project's folder|not run: (.*?)) -->")
# A build the wheel can be made from (scripts/test.sh builds it first).
BUILD = os.environ.get("KIV_BUILD_DIR", str(pathlib.Path(KIV).resolve().parents[1]))


def blocks():
    """(line, language, text, mark) of every block, in README order."""
    text = README.read_text(encoding="utf-8")
    found = []
    for m in BLOCK.finditer(text):
        before = text[:m.start()].rstrip("\n").rsplit("\n", 1)[-1]
        mark = MARK.search(before)
        line = text.count("\n", 0, m.start()) + 1
        found.append((line, m.group(1), m.group(2), mark))
    return found


def commands(text):
    """The commands of a sh block, each with the output lines given after
    it (a line ending in a backslash goes on on the next)."""
    out, command = [], None
    for line in text.splitlines():
        if line.startswith("# ") and out:
            out[-1][1].append(line[2:])
        elif line.strip() and not line.startswith("#"):
            if command is not None:
                command += "\n" + line
            else:
                out.append([line, []])
                command = line
            if line.endswith("\\"):
                continue
            out[-1][0] = command
            command = None
    return out


@pytest.fixture(scope="module")
def place(tmp_path_factory):
    """The folder the blocks run in, with the sound files they name, and
    the environment of a reader's shell."""
    work = tmp_path_factory.mktemp("readme")
    home = tmp_path_factory.mktemp("home")
    sr = 22050
    rng = np.random.default_rng(3)
    sound = np.concatenate([tone(220.0, 0.6, sr), 0.2 * rng.standard_normal(sr // 5)])
    for name in ("song.wav", "voice.wav", "a.wav", "b.wav"):
        write_wav(work / name, sound, sr)
    (work / "sounds" / "spk1").mkdir(parents=True)
    write_wav(work / "sounds" / "001.wav", sound, sr)
    write_wav(work / "sounds" / "spk1" / "002.wav", sound[::-1], sr)
    for flac in ("take.flac", "b.flac"):  # the flac tool is one of the build's packages
        subprocess.run(["flac", "-s", "-f", "-o", str(work / flac), str(work / "song.wav")],
                       check=True)
    shutil.copy(ROOT / "examples" / "kiv.analysis-chain.maxpat", work / "my-patch.maxpat")
    env = dict(os.environ, HOME=str(home), KIV_BUILD_DIR=BUILD, PIP_NO_INDEX="1",
               PIP_DISABLE_PIP_VERSION_CHECK="1", MPLBACKEND="Agg")
    env["PATH"] = os.pathsep.join([str(home / ".local" / "bin"), os.path.dirname(KIV),
                                   env.get("PATH", "")])
    env.pop("PYTHONPATH", None)
    env.pop("KIV_PACKAGE", None)
    return {"work": work, "home": home, "env": env}


def matches(want, got):
    pattern = "".join(".*" if part == "..." else re.escape(part)
                      for part in re.split(r"(\.\.\.)", want))
    return re.fullmatch(pattern, got) is not None


ALL = blocks()


@pytest.mark.parametrize("line,language,text,mark", ALL, ids=["line %d" % b[0] for b in ALL])
def test_readme_block(place, line, language, text, mark):
    if mark and mark.group(2):
        pytest.skip("README line %d not run: %s" % (line, mark.group(2)))
    cwd = ROOT if mark else place["work"]
    env = place["env"]
    if language == "python":
        venv = place["home"] / ".venvs" / "kiv" / "bin" / "python"
        python = str(venv) if venv.exists() else sys.executable
        # A script in a file, as the corpus runner's workers must read it again.
        script = place["work"] / ("readme_line_%d.py" % line)
        script.write_text(text, encoding="utf-8")
        p = subprocess.run([python, str(script)], capture_output=True, text=True, cwd=cwd,
                           env=env, timeout=600)
        assert p.returncode == 0, "README line %d:\n%s" % (line, p.stderr)
        return
    for command, output in commands(text):
        p = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", command], capture_output=True,
                           text=True, cwd=cwd, env=env, timeout=600)
        assert p.returncode == 0, "README line %d: %s\n%s" % (line, command, p.stderr)
        if output:
            got = p.stdout.splitlines()
            assert len(got) == len(output) and all(map(matches, output, got)), (
                "README line %d: %s\nwant %s\ngot  %s" % (line, command, output, got))

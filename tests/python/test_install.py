"""cmake --install of the kiv program: a prefix holding the program, its
host library and its plug-ins, found from one another and from nothing of
the build tree, with PREFIX/bin/kiv a link to the program."""

import os
import pathlib
import shutil
import subprocess

import pytest

from conftest import CLASSES, KIV, run_kiv

BUILD = pathlib.Path(KIV).resolve().parents[1]


def runpath(binary):
    out = subprocess.run(["readelf", "-d", str(binary)], capture_output=True, text=True,
                         check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "RUNPATH" in line]


@pytest.mark.skipif(not (BUILD / "cmake_install.cmake").exists() or not shutil.which("readelf"),
                    reason="needs the build's install rules and readelf")
def test_the_installed_program_runs_from_its_prefix(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", str(BUILD), "--component", "program", "--prefix",
                    str(prefix)], check=True, capture_output=True)
    home = prefix / "lib" / "kiv.descriptors"
    kiv = prefix / "bin" / "kiv"
    assert os.readlink(kiv) == "../lib/kiv.descriptors/bin/kiv"
    plugins = sorted((home / "package" / "kiv.descriptors" / "externals").iterdir())
    assert len(plugins) == len(CLASSES)
    for binary in [home / "bin" / "kiv", home / "package" / "kiv.descriptors" / "extensions" /
                   "kiv.splash.so"] + plugins:
        assert all(str(BUILD) not in p for p in runpath(binary)), binary
    args = ["analyze", "-q", "-x", "kiv.spread~", "-x", "kiv.freqpeak~", "-x", "kiv.fund"]
    installed = subprocess.run([str(kiv), *args], capture_output=True, check=True)
    assert installed.stdout == run_kiv(*args)[1]
    listed = subprocess.run([str(kiv), "info"], capture_output=True, text=True, check=True).stdout
    assert "not built" not in listed and len(listed.splitlines()) == len(CLASSES)
    # The host package's patchers are there too: kiv check runs them all.
    subprocess.run([str(kiv), "check"], capture_output=True, check=True)

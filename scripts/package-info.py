#!/usr/bin/python3
"""Writes package-info.json into a staged host package, with the host's
standard keys and a filelist of what the package holds.

  scripts/package-info.py PACKAGE_DIR VERSION
"""
import json
import os
import re
import sys

# The plug-ins alone would run from the host's 6.1 (the 64-bit signal
# chain, dsp64 and dsp_add64, came with 6.0, and 64-bit Windows plug-ins,
# .mxe64, with 6.1); the help patchers need more (their tabs, and the
# format they are saved in): the package's max_version_min is the version
# the help patchers are saved as, read from them.
PLUGINS_VERSION_MIN = (6, 1, 0)

# The lowest macOS the bundles run on: their Intel slice is built for 10.13
# (cmake/darwin.cmake); the Apple Silicon slice for 11, the first macOS of
# those Macs.
MACOS_MIN_VERSION = "10.13"

FOLDERS = ["externals", "extensions", "help", "patchers", "docs", "examples", "source"]


def count_word(package):
    """The count of the package's descriptors as its README opens with it
    ("Eighteen audio descriptors ..."), the word kiv_package_docs writes
    from the registry."""
    with open(os.path.join(package, "README.md"), encoding="utf-8") as f:
        m = re.search(r"^([A-Z][a-z-]*|[0-9]+) audio descriptors", f.read(), re.MULTILINE)
    if not m:
        sys.exit("package-info: README.md does not open with the count of its descriptors")
    return m.group(1)


def max_version_min(package):
    """The host version the package needs: the newest "appversion" its help
    patchers are saved as, and never below what the plug-ins need."""
    newest = PLUGINS_VERSION_MIN
    help_dir = os.path.join(package, "help")
    for name in sorted(os.listdir(help_dir)) if os.path.isdir(help_dir) else []:
        if not name.endswith(".maxhelp"):
            continue
        with open(os.path.join(help_dir, name), encoding="utf-8") as f:
            app = json.load(f)["patcher"]["appversion"]
        newest = max(newest, (app["major"], app["minor"], app.get("revision", 0)))
    return "%d.%d.%d" % newest


def systems(package):
    """The host's systems the package's plug-ins are for, as package-info
    lists them: Windows for .mxe64 files, macOS for .mxo bundles."""
    names = os.listdir(os.path.join(package, "externals"))
    found = {}
    if any(n.endswith(".mxe64") for n in names):
        found["windows"] = {"platform": ["x64"], "min_version": "none"}
    if any(n.endswith(".mxo") for n in names):
        found["macintosh"] = {"platform": ["x64", "aarch64"], "min_version": MACOS_MIN_VERSION}
    if not found:
        sys.exit("package-info: externals/ holds no plug-in of the host's systems")
    return found


def main():
    package, version = sys.argv[1], sys.argv[2]
    filelist = {}
    for folder in FOLDERS:
        top = os.path.join(package, folder)
        if not os.path.isdir(top):
            continue
        files = []
        for dirpath, _, names in os.walk(top):
            for n in names:
                files.append(os.path.relpath(os.path.join(dirpath, n), top).replace(os.sep, "/"))
        filelist[folder] = sorted(files)
    info = {
        "name": "kiv.descriptors",
        "displayname": "kiv.descriptors",
        "version": version,
        "author": "the kiv.descriptors developers",
        "authors": ["the kiv.descriptors developers"],
        "description": (count_word(package) +
                        " audio descriptors: spectral shape, bands and peaks of each "
                        "frame inside pfft~, and the analysis of lists (pitch, virtual "
                        "fundamental, slope, DCT, decrease). GPL-3.0-or-later, source included."),
        "tags": ["audio analysis", "audio descriptors", "spectral", "pfft~", "pitch", "mfcc"],
        # The project's page, where a release names one (KIV_WEBSITE).
        "website": os.environ.get("KIV_WEBSITE", ""),
        "max_version_min": max_version_min(package),
        "max_version_max": "none",
        "os": systems(package),
        "homepatcher": "kiv.analysis-chain.maxpat",
        "filelist": filelist,
    }
    with open(os.path.join(package, "package-info.json"), "w", encoding="utf-8") as f:
        json.dump(info, f, indent="\t", ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

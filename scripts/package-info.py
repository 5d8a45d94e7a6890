#!/usr/bin/python3
"""Writes package-info.json into a staged host package, with the host's
standard keys and a filelist of what the package holds.

  scripts/package-info.py PACKAGE_DIR VERSION
"""
import json
import os
import re
import sys

# The first host version in which every host call the plug-ins import
# exists: the 64-bit signal chain (dsp64, dsp_add64) came with 6.0, and
# 64-bit Windows plug-ins (.mxe64) with 6.1.
MAX_VERSION_MIN = "6.1.0"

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
        "website": "",
        "max_version_min": MAX_VERSION_MIN,
        "max_version_max": "none",
        "os": {"windows": {"platform": ["x64"], "min_version": "none"}},
        "homepatcher": "kiv.analysis-chain.maxpat",
        "filelist": filelist,
    }
    with open(os.path.join(package, "package-info.json"), "w", encoding="utf-8") as f:
        json.dump(info, f, indent="\t", ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

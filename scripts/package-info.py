#!/usr/bin/python3
"""Writes package-info.json into a staged host package, with the host's
standard keys and a filelist of what the package holds.

  scripts/package-info.py PACKAGE_DIR VERSION
"""
import json
import os
import sys

# The first host version in which every host call the plug-ins import
# exists: the 64-bit signal chain (dsp64, dsp_add64) came with 6.0, and
# 64-bit Windows plug-ins (.mxe64) with 6.1.
MAX_VERSION_MIN = "6.1.0"

FOLDERS = ["externals", "extensions", "help", "patchers", "docs", "examples", "source"]


UNITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
         "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
         "eighteen", "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]


def count_word(n):
    """A count as the word that starts a sentence ("Eighteen"); digits past 99."""
    if n >= 100:
        return str(n)
    word = UNITS[n] if n < 20 else TENS[n // 10] + (f"-{UNITS[n % 10]}" if n % 10 else "")
    return word.capitalize()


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
    plugins = sum(f.endswith(".mxe64") for f in filelist.get("externals", []))
    info = {
        "name": "kiv.descriptors",
        "displayname": "kiv.descriptors",
        "version": version,
        "author": "the kiv.descriptors developers",
        "authors": ["the kiv.descriptors developers"],
        "description": (count_word(plugins) +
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

#!/usr/bin/python3
"""Checks the Windows files of the collection and runs kiv.exe under Wine.

  check.py WIN_BUILD LINUX_BUILD [--write-readme README]

1. Every .mxe64 file is a PE32+ x86-64 DLL that exports exactly main and
   imports only from KERNEL32.dll, msvcrt.dll, MaxAPI.dll and MaxAudio.dll;
   signal objects (names ending in ~) import from MaxAudio.dll, message
   objects and the splash do not.
2. The host's functions: the module-definition files of MaxAPI.dll and
   MaxAudio.dll that the import libraries are made from list exactly the
   host's functions (HOST_FUNCTIONS), and every file imports from each of
   the two only functions the host exports there.
3. The README's list of imports (between IMPORTS_BEGIN and IMPORTS_END) is
   the one made from the built files; --write-readme writes it there.
4. The worked examples of kiv frames and kiv send give the same output
   through `wine kiv.exe` as through the Linux kiv: the same words, and
   numbers equal within a tolerance of TOLERANCE_ULPS units in the last
   place of the larger value (see numbers_agree); input of raw bytes
   (BYTES) gives the same exit code and the same lines, ended by \\n alone.
3. The zip, unpacked as a user unpacks it: the files it must hold, a
   package-info.json with the host's keys whose filelist is what the zip
   holds, and `wine kiv.exe check` passing on every patcher in it and
   failing on a broken one.
"""
import glob
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ALLOWED_DLLS = {"KERNEL32.dll", "msvcrt.dll", "MaxAPI.dll", "MaxAudio.dll"}
OBJDUMP = "x86_64-w64-mingw32-objdump"

# The host's functions the plug-ins may call, with the library that exports
# each: the host's published interface, not what our header declares.
MAXAUDIO_FUNCTIONS = {"class_dspinit", "z_dsp_setup", "z_dsp_free", "sys_getdspstate"}
MAXAPI_FUNCTIONS = {
    "atom_getfloat", "atom_getlong", "atom_setfloat", "atom_setlong", "atom_setobj",
    "atom_setsym", "attr_addfilter_clip", "attr_args_process", "attr_args_offset",
    "atom_arg_getsym", "attr_offset_new", "attr_offset_array_new", "class_new",
    "class_addmethod", "class_addattr", "class_attr_get", "class_attr_addattr_parse",
    "class_attr_addattr_format", "class_register", "clock_new", "clock_delay", "clock_unset",
    "common_symbols_gettable", "gensym", "gensym_tr", "object_alloc", "object_free",
    "object_new_typed", "object_method_imp", "object_attr_getobj", "object_attr_setobj",
    "object_attr_setlong", "object_attr_setfloat", "object_error", "object_warn",
    "object_post", "outlet_new", "outlet_float", "outlet_list", "outlet_anything", "typedmess",
    "systhread_mutex_new", "systhread_mutex_lock", "systhread_mutex_unlock",
    "systhread_mutex_free", "systimer_gettime", "sysmem_newptr", "sysmem_freeptr",
}
HOST_FUNCTIONS = {"MaxAPI.dll": MAXAPI_FUNCTIONS, "MaxAudio.dll": MAXAUDIO_FUNCTIONS}
# The registry of the collection, one row per class (kiv_classes_json).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "registry",
                       "classes.json"), encoding="utf-8") as _f:
    CLASSES = json.load(_f)

IMPORTS_BEGIN = "<!-- imports: made by tests/windows/check.py from the built files -->"
IMPORTS_END = "<!-- end of imports -->"
DLL_ORDER = ["MaxAPI.dll", "MaxAudio.dll", "msvcrt.dll", "KERNEL32.dll"]

# Wine's msvcrt log10, log, pow and cos differ from glibc's by 1 to 3 ulps
# for some arguments; a descriptor that combines a few such values (a sum
# of logarithms, a difference of means) can carry that to a few times as
# many ulps of its result. 16 ulps (about 3.6e-15 relative) allows that and
# still fails on any change of formula or of the order of a sum, which
# moves results by far more.
TOLERANCE_ULPS = 16

FRAMES = [
    ("0 1 0 1\n", ["kiv.spread~", "--sr", "8", "--fft", "8"]),
    ("3,0,4,0\n1 1\n", ["kiv.energy~", "--sr", "8", "--fft", "8", "--input", "reim"]),
    ("1 1 1 1\n", ["kiv.rolloff~", "@rolloff", "0.5", "--sr", "8", "--fft", "4", "--hop", "2"]),
    ("3 0\n0 4\n", ["kiv.flux~", "-m", "mode 3", "--sr", "8", "--fft", "2"]),
    ("nan inf 0 -inf\n", ["kiv.energy~", "--sr", "8", "--fft", "4", "--input", "reim"]),
    ("1 2 3 6\n", ["kiv.ampstats~", "--sr", "8", "--fft", "4"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6\n", ["kiv.skewness~", "--sr", "44100", "--fft", "16"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6\n", ["kiv.kurtosis~", "--sr", "44100", "--fft", "16"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6\n", ["kiv.slope~", "@mode", "1", "--sr", "44100", "--fft", "16"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6\n", ["kiv.decrease~", "--sr", "44100", "--fft", "16"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6 0.4 0.3 0.2 0.1 0.3 0.2 0.1 0.05\n",
     ["kiv.mel~", "--sr", "44100", "--fft", "32"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6 0.4 0.3 0.2 0.1 0.3 0.2 0.1 0.05\n",
     ["kiv.bark~", "--sr", "44100", "--fft", "32"]),
    ("0.1 0.5 0.9 0.3 0.7 0.2 0.05 0.6 0.4 0.3 0.2 0.1 0.3 0.2 0.1 0.05\n",
     ["kiv.flatness~", "-m", "freq 1000 5000 12000", "--sr", "44100", "--fft", "32"]),
    (" ".join("1" if k == 20 else "0" for k in range(64)) + "\n",
     ["kiv.freqpeak~", "@peaks", "4", "@autolength", "1", "--sr", "64", "--fft", "64"]),
]

SEND = [
    ("", ["kiv.slope", "--", "60", "62", "64", "65", "67"]),
    ("1 0.5 0.25\n2 2 2\n", ["kiv.decrease"]),
    ("", ["kiv.dct", "-m", "fbe 1", "--", "0"]),
    ("", ["kiv.dct", "--", "1", "2", "3", "4", "5", "6", "7", "8"]),
    ("", ["kiv.fund", "@freqmin", "20", "@freqmax", "22050", "--",
          "220", "1", "440", "1", "660", "1", "880", "1"]),
    ("", ["kiv.fund", "@freqmin", "20", "--", "220", "1", "440", "1", "660", "1", "880", "1"]),
    ("", ["kiv.slope", "--", "1", "x", "3"]),
    ("200 300\n", ["kiv.virtfund"]),
]

# Input whose bytes must reach kiv.exe as they reach the Linux kiv: a 0x1A
# byte (which ends the input of a program reading in text mode) and lines
# ending in \r\n. The exit codes must be the same, and the output as in 4,
# its lines ended by \n alone.
BYTES = [
    (b"60 62 \x1a 64\n1 2 3 4\n", ["send", "kiv.slope"]),
    (b"0 1 0 1\n0 \x1a 0 1\n0 1 0 1\n", ["frames", "kiv.spread~", "--sr", "8", "--fft", "8"]),
    (b"0 1 0 1\r\n1 0 1 0\r\n", ["frames", "kiv.spread~", "--sr", "8", "--fft", "8"]),
    (b"1 0.5 0.25\r\n2 2 2\r\n", ["send", "kiv.decrease"]),
]

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def imports_of(dump):
    """{DLL name: [imported names]} from objdump -p."""
    imports = {}
    for block in re.split(r"\n\s*DLL Name: ", dump)[1:]:
        dll, _, rest = block.partition("\n")
        names = re.findall(r"^\t[0-9a-f]+\t\s*\d+\s+(\S+)", rest, re.M)
        imports.setdefault(dll.strip(), []).extend(names)
    return imports


def check_file(path):
    name = os.path.basename(path)[: -len(".mxe64")]
    dump = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True, check=True).stdout
    if "Magic\t\t\t020b\t(PE32+)" not in dump.replace(" ", "\t") and "(PE32+)" not in dump:
        fail(f"{name}: not PE32+")
    header = subprocess.run([OBJDUMP, "-f", path], capture_output=True, text=True, check=True).stdout
    if "file format pei-x86-64" not in header:
        fail(f"{name}: not an x86-64 PE file")
    m = re.search(r"^Characteristics 0x([0-9a-f]+)", dump, re.M)
    if not m or not int(m.group(1), 16) & 0x2000:
        fail(f"{name}: not a DLL")
    table = re.search(r"\[Ordinal/Name Pointer\] Table\n((?:\t\[.*\n)*)", dump)
    exports = re.findall(r"\] (\S+)", table.group(1)) if table else []
    count = re.search(r"Export Address Table\s+([0-9a-f]+)", dump)
    if exports != ["main"] or not count or int(count.group(1), 16) != 1:
        fail(f"{name}: exports {exports}, not exactly main")
    dlls = set(re.findall(r"DLL Name: (\S+)", dump))
    if not dlls <= ALLOWED_DLLS:
        fail(f"{name}: imports from {sorted(dlls - ALLOWED_DLLS)}")
    if "MaxAPI.dll" not in dlls:
        fail(f"{name}: imports nothing from MaxAPI.dll")
    if name.endswith("~") != ("MaxAudio.dll" in dlls):
        fail(f"{name}: {'a signal object without' if name.endswith('~') else 'imports from'} MaxAudio.dll")
    imports = imports_of(dump)
    for dll, functions in HOST_FUNCTIONS.items():
        foreign = sorted(set(imports.get(dll, [])) - functions)
        if foreign:
            fail(f"{name}: imports from {dll} what the host does not export there: {foreign}")
    return imports


def check_definitions(win):
    """The import libraries' module-definition files list the host's functions."""
    for dll, functions in HOST_FUNCTIONS.items():
        path = os.path.join(win, "host-imports", dll.replace(".dll", ".def"))
        with open(path) as f:
            listed = re.findall(r"^\s+(\w+)\s*$", f.read(), re.M)
        if len(listed) != len(set(listed)) or set(listed) != functions:
            fail(f"{path}: lists {sorted(set(listed) - functions)} beyond the host's functions "
                 f"and misses {sorted(functions - set(listed))}")


def imports_text(per_file):
    """The README's list of imports: a count per file and library, then the
    names each library gives the collection."""
    lines = [IMPORTS_BEGIN, "", "| file | " + " | ".join(DLL_ORDER) + " |",
             "|---" * (len(DLL_ORDER) + 1) + "|"]
    for name in sorted(per_file):
        counts = [str(len(per_file[name].get(dll, []))) for dll in DLL_ORDER]
        lines.append(f"| `{name}` | " + " | ".join(counts) + " |")
    lines.append("")
    for dll in DLL_ORDER:
        names = sorted({n for imports in per_file.values() for n in imports.get(dll, [])})
        lines.append(f"- `{dll}` ({len(names)}): " + ", ".join(f"`{n}`" for n in names))
    lines += ["", IMPORTS_END]
    return "\n".join(lines)


def check_readme(readme, text, write):
    with open(readme) as f:
        content = f.read()
    begin, end = content.find(IMPORTS_BEGIN), content.find(IMPORTS_END)
    if begin < 0 or end < begin:
        fail(f"{readme}: no list of imports between the markers")
        return
    current = content[begin:end + len(IMPORTS_END)]
    if current == text:
        return
    if write:
        with open(readme, "w") as f:
            f.write(content[:begin] + text + content[end + len(IMPORTS_END):])
        print(f"wrote the list of imports into {readme}")
    else:
        fail(f"{readme}: the list of imports differs from the built files' "
             f"(tests/windows/check.py WIN_BUILD LINUX_BUILD --write-readme {readme})")


def ulps_apart(a, b):
    scale = max(abs(a), abs(b))
    if scale == 0:
        return 0
    return abs(a - b) / math.ulp(scale)


def numbers_agree(x, y):
    """Words equal as text, or numbers within TOLERANCE_ULPS."""
    if x == y:
        return True, 0
    try:
        a, b = float(x), float(y)
    except ValueError:
        return False, None
    if math.isnan(a) or math.isnan(b) or math.isinf(a) or math.isinf(b):
        return False, None
    d = ulps_apart(a, b)
    return d <= TOLERANCE_ULPS, d


def compare(what, linux, windows):
    worst = 0
    la, wa = linux.split("\n"), windows.split("\n")
    if len(la) != len(wa):
        fail(f"{what}: {len(la)} lines on Linux, {len(wa)} under Wine\n{linux}\n{windows}")
        return 0
    for ll, wl in zip(la, wa):
        lw, ww = ll.split(" "), wl.split(" ")
        # The virtual fundamental's time taken differs from run to run.
        if len(lw) > 1 and lw[1] == "calculation_time" and ww[:2] == lw[:2]:
            continue
        if len(lw) != len(ww):
            fail(f"{what}: Linux '{ll}' / Wine '{wl}'")
            continue
        for x, y in zip(lw, ww):
            ok, d = numbers_agree(x, y)
            if not ok:
                fail(f"{what}: Linux '{ll}' / Wine '{wl}'")
                break
            worst = max(worst, d)
    return worst


def run(command, stdin):
    r = subprocess.run(command, input=stdin.encode(), capture_output=True)
    return r.returncode, r.stdout.decode()


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def check_zip(win):
    zips = glob.glob(os.path.join(win, "kiv.descriptors-*-win64.zip"))
    if len(zips) != 1:
        fail(f"{len(zips)} zips in {win}, not 1")
        return
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(zips[0]) as z:
            z.extractall(tmp)
        package = os.path.join(tmp, "kiv.descriptors")
        counts = {}
        for kind, pattern in (("help", "help/*.maxhelp"), ("pfft~ patchers", "patchers/*.maxpat"),
                              ("reference pages", "docs/refpages/kiv/*.maxref.xml"),
                              ("examples", "examples/*.maxpat"), ("plug-ins", "externals/*.mxe64"),
                              ("source archives", "source/*.tar.gz")):
            counts[kind] = len(glob.glob(os.path.join(package, pattern)))
        classes = len(CLASSES)
        signal = sum(c["kind"] == "signal" for c in CLASSES)
        for kind, want in (("help", classes), ("pfft~ patchers", signal),
                           ("reference pages", classes), ("examples", 1), ("plug-ins", classes),
                           ("source archives", 1)):
            if counts[kind] != want:
                fail(f"the zip holds {counts[kind]} {kind}, not {want}")
        for name in ("README.md", "LICENSE", "icon.png", "package-info.json",
                     "extensions/kiv.splash.mxe64"):
            if not os.path.isfile(os.path.join(package, name)):
                fail(f"the zip has no {name}")
        with open(os.path.join(package, "icon.png"), "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or head[16:24] != (500).to_bytes(4, "big") * 2:
            fail("icon.png is not a 500 x 500 PNG")
        with open(os.path.join(package, "package-info.json"), encoding="utf-8") as f:
            info = json.load(f)
        for key in ("name", "displayname", "version", "author", "authors", "description", "tags",
                    "website", "max_version_min", "os", "filelist"):
            if key not in info:
                fail(f"package-info.json has no \"{key}\"")
        for key in ("license", "platform"):
            if key in info:
                fail(f"package-info.json has \"{key}\", which the host does not read")
        # The host version asked for is one that opens every help patcher.
        needed = max(
            (lambda a: (a["major"], a["minor"], a.get("revision", 0)))(
                json.load(open(os.path.join(package, "help", n), encoding="utf-8"))
                ["patcher"]["appversion"])
            for n in os.listdir(os.path.join(package, "help")) if n.endswith(".maxhelp"))
        asked = tuple(int(x) for x in str(info.get("max_version_min", "0")).split("."))
        if asked < needed:
            fail("package-info.json: max_version_min %s is older than the help patchers' %s"
                 % (info.get("max_version_min"), ".".join(map(str, needed))))
        if info.get("os", {}).get("windows", {}).get("platform") != ["x64"]:
            fail("package-info.json: os.windows.platform is not [\"x64\"]")
        listed = {f"{folder}/{name}" for folder, names in info.get("filelist", {}).items()
                  for name in names}
        packed = set()
        for dirpath, _, names in os.walk(package):
            for n in names:
                rel = os.path.relpath(os.path.join(dirpath, n), package).replace(os.sep, "/")
                if "/" in rel:
                    packed.add(rel)
        if listed != packed:
            fail(f"filelist and zip differ: {sorted(listed ^ packed)[:5]}")
        print("the zip holds " + ", ".join(f"{n} {k}" for k, n in counts.items()))

        kiv_exe = os.path.join(win, "bin", "kiv.exe")
        r = subprocess.run(["wine", kiv_exe, "check", "--package", wine_path(package)],
                           capture_output=True, text=True)
        print("wine kiv.exe check: " + r.stdout.strip().splitlines()[-1] if r.stdout else "")
        if r.returncode != 0 or "no problem" not in r.stdout:
            fail(f"wine kiv.exe check on the unpacked zip: exit {r.returncode}\n{r.stdout}{r.stderr}")
        # A broken copy of a pfft~ patcher: a box that does not create.
        broken = os.path.join(tmp, "broken.maxpat")
        with open(os.path.join(package, "patchers", "kiv.flux~.pfft.maxpat"), encoding="utf-8") as f:
            text = f.read().replace('"kiv.flux~"', '"kiv.flx~"')
        with open(broken, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run(["wine", kiv_exe, "check", "--package", wine_path(package),
                            wine_path(broken)], capture_output=True, text=True)
        if r.returncode != 65 or "does not create" not in r.stdout:
            fail(f"wine kiv.exe check passed a broken patcher: exit {r.returncode}\n{r.stdout}")


def main():
    win, linux = sys.argv[1], sys.argv[2]
    readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
    write = len(sys.argv) > 4 and sys.argv[3] == "--write-readme"
    if write:
        readme = sys.argv[4]
    package = os.path.join(win, "package", "kiv.descriptors")
    files = []
    for folder in ("externals", "extensions"):
        d = os.path.join(package, folder)
        files += [os.path.join(d, f) for f in sorted(os.listdir(d)) if f.endswith(".mxe64")]
    externals = {os.path.basename(f) for f in files if "/externals/" in f}
    if externals != {c["name"] + ".mxe64" for c in CLASSES}:
        fail(f"the plug-in files in externals are not the registry's classes: {sorted(externals)}")
    if not os.path.exists(os.path.join(package, "extensions", "kiv.splash.mxe64")):
        fail("no extensions/kiv.splash.mxe64")
    per_file = {}
    for f in files:
        per_file[os.path.basename(f)] = check_file(f)
    check_definitions(win)
    used = {dll: {n for i in per_file.values() for n in i.get(dll, [])} for dll in HOST_FUNCTIONS}
    unused = sorted(n for dll, functions in HOST_FUNCTIONS.items() for n in functions - used[dll])
    print(f"checked {len(files)} .mxe64 files; host functions no file imports: {unused or 'none'}")
    check_readme(readme, imports_text(per_file), write)

    kiv_exe = os.path.join(win, "bin", "kiv.exe")
    kiv = os.path.join(linux, "bin", "kiv")
    worst = 0
    for kind, cases in (("frames", FRAMES), ("send", SEND)):
        for stdin, args in cases:
            what = "kiv " + kind + " " + " ".join(args)
            lc, lo = run([kiv, kind] + args, stdin)
            wc, wo = run(["wine", kiv_exe, kind] + args, stdin)
            if lc != 0 or wc != 0 or not lo:
                fail(f"{what}: exit {lc} on Linux, {wc} under Wine")
                continue
            worst = max(worst, compare(what, lo, wo))
    print(f"compared {len(FRAMES) + len(SEND)} runs; largest difference {worst:.1f} ulps "
          f"(tolerance {TOLERANCE_ULPS})")
    for stdin, args in BYTES:
        what = "kiv " + " ".join(args) + " < " + repr(stdin)
        lr = subprocess.run([kiv] + args, input=stdin, capture_output=True)
        wr = subprocess.run(["wine", kiv_exe] + args, input=stdin, capture_output=True)
        if lr.returncode != wr.returncode or b"\r" in wr.stdout:
            fail(f"{what}: exit {lr.returncode} on Linux, {wr.returncode} under Wine\n"
                 f"{lr.stdout!r}\n{wr.stdout!r}")
            continue
        worst = max(worst, compare(what, lr.stdout.decode(), wr.stdout.decode()))
    print(f"ran {len(BYTES)} inputs of raw bytes: the same exit codes, lines and numbers")
    check_zip(win)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

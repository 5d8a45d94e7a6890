#!/usr/bin/python3
"""Checks the macOS bundles of the collection, reading the Mach-O files
themselves (no Mac is needed, and none is used).

  check.py MAC_BUILD [WIN_BUILD] [--zip ZIP]

MAC_BUILD is a folder made by scripts/build-macos.sh. For every bundle in
its package/kiv.descriptors/externals and extensions:
1. The bundle is NAME.mxo/Contents/ holding exactly Info.plist (executable
   NAME, package type "iLaX", an identifier of the allowed characters, the
   project's version), PkgInfo ("iLaX????") and MacOS/NAME.
2. MacOS/NAME is universal: exactly an arm64 slice and an x86_64 slice, each
   a 64-bit Mach-O of type bundle, built for the lowest macOS of its
   architecture (MIN_MACOS).
3. Each slice exports one name, the entry point _main (its export trie and
   its symbol table), and every name it leaves undefined is either a host
   function declared in frame/max_api.h, left for the host to provide when
   it loads the bundle (a flat lookup), or one of SYSTEM_IMPORTS, bound to
   the library named there. With WIN_BUILD, the host functions a class
   imports are the ones its .mxe64 file imports from MaxAPI.dll and
   MaxAudio.dll.
4. The arm64 slice is signed: an ad-hoc code directory whose identifier is
   NAME and whose page hashes (SHA-256) are those of the slice's pages, up
   to the signature itself. A slice of Apple Silicon code without it does
   not load.
5. No file holds a path of the build machine: none names the source or the
   build folder, and the only absolute paths in an executable are the
   install names of the two system libraries.
With --zip, the host package made for both systems: it holds, for every
class of the registry, the .mxe64 file and the .mxo bundle (the bundle's
executable with its execute bit), and package-info.json lists Windows x64
and macOS x64 and aarch64 with the lowest macOS of the bundles.

The set of classes is the registry's (registry/classes.json).
"""
import glob
import hashlib
import json
import os
import plistlib
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
with open(os.path.join(ROOT, "registry", "classes.json"), encoding="utf-8") as _f:
    CLASSES = json.load(_f)

CPU_X86_64, CPU_ARM64 = 0x01000007, 0x0100000C
ARCH_NAMES = {CPU_X86_64: "x86_64", CPU_ARM64: "arm64"}
# The lowest macOS each slice is built for (cmake/darwin.cmake): Apple
# Silicon Macs start at macOS 11; for Intel ones, 10.13.
MIN_MACOS = {"arm64": (11, 0, 0), "x86_64": (10, 13, 0)}

# What a bundle may import besides the host's functions, with the library
# each is bound to (macos/sysroot/usr/lib/*.tbd). Each is there for a reason:
LIBSYSTEM = "/usr/lib/libSystem.B.dylib"
LIBCXX = "/usr/lib/libc++.1.dylib"
SYSTEM_IMPORTS = {
    # the C library: the assist texts (snprintf), copies and clearing that
    # the compiler makes calls of (memcpy, memmove, memset; bzero and, on
    # x86_64, __bzero are Darwin's clearing), and the descriptors' arithmetic
    # (cos, atan, exp, fmod, log, log10, pow; __exp10 is pow(10, x))
    "_snprintf": LIBSYSTEM, "_memcpy": LIBSYSTEM, "_memmove": LIBSYSTEM, "_memset": LIBSYSTEM,
    "_bzero": LIBSYSTEM, "___bzero": LIBSYSTEM,
    "_atan": LIBSYSTEM, "_cos": LIBSYSTEM, "_exp": LIBSYSTEM, "_fmod": LIBSYSTEM, "_log": LIBSYSTEM,
    "_log10": LIBSYSTEM, "_pow": LIBSYSTEM, "___exp10": LIBSYSTEM,
    # the stack protector, the unwinder and the lazy binding of the others
    "___stack_chk_guard": LIBSYSTEM, "___stack_chk_fail": LIBSYSTEM,
    "__Unwind_Resume": LIBSYSTEM, "dyld_stub_binder": LIBSYSTEM,
    # the C++ run-time support of a cleanup that must not throw (a lock
    # released on the way out): the personality, catch and terminate
    "___gxx_personality_v0": LIBCXX, "___cxa_begin_catch": LIBCXX, "__ZSt9terminatev": LIBCXX,
}
ALLOWED_PATHS = {LIBSYSTEM.encode(), LIBCXX.encode()}

MH_MAGIC_64, MH_BUNDLE = 0xFEEDFACF, 8
LC_SYMTAB, LC_LOAD_DYLIB, LC_SEGMENT_64 = 0x2, 0xC, 0x19
LC_CODE_SIGNATURE, LC_VERSION_MIN_MACOSX, LC_BUILD_VERSION = 0x1D, 0x24, 0x32
LC_DYLD_INFO_ONLY, LC_DYLD_EXPORTS_TRIE = 0x80000022, 0x80000033
PLATFORM_MACOS = 1
N_EXT, N_TYPE, N_UNDF, N_STAB = 0x01, 0x0E, 0x0, 0xE0
FLAT_LOOKUP_ORDINAL = 0xFE
CSMAGIC_EMBEDDED_SIGNATURE, CSMAGIC_CODEDIRECTORY = 0xFADE0CC0, 0xFADE0C02
CS_ADHOC, CS_HASHTYPE_SHA256 = 0x2, 2

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def host_functions():
    """The function names declared in max_api.h's extern "C" block (as
    cmake/host_imports.cmake reads them for the Windows import libraries)."""
    names, inside = set(), False
    with open(os.path.join(ROOT, "frame", "max_api.h"), encoding="utf-8") as f:
        for line in f:
            if line.startswith('extern "C" {'):
                inside = True
            elif line.startswith('}  // extern "C"'):
                inside = False
            elif inside and not re.match(r"(typedef|enum|struct|union|extern|static_assert)[ ({]",
                                         line):
                m = re.match(r"(const )?[A-Za-z_]\w*[ *]+([A-Za-z_]\w*)\(", line)
                if m:
                    names.add(m.group(2))
    return names


def uleb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def trie_names(data, start, size):
    """The names of an export trie: terminal nodes, the edges' text joined."""
    names, stack, seen = [], [(0, b"")], set()
    while stack:
        node, prefix = stack.pop()
        if node in seen or node >= size:
            raise ValueError("malformed export trie")
        seen.add(node)
        at = start + node
        terminal, at = uleb(data, at)
        if terminal:
            names.append(prefix.decode())
        at += terminal
        children = data[at]
        at += 1
        for _ in range(children):
            end = data.index(b"\0", at)
            edge = data[at:end]
            child, at = uleb(data, end + 1)
            stack.append((child, prefix + edge))
    return sorted(names)


def version(v):
    return (v >> 16, (v >> 8) & 0xFF, v & 0xFF)


def parse_slice(data):
    """The facts of one thin Mach-O file that the checks need."""
    magic, cputype, _, filetype, ncmds, _, _, _ = struct.unpack_from("<8I", data, 0)
    if magic != MH_MAGIC_64:
        raise ValueError(f"magic {magic:#x} is not a 64-bit Mach-O file's")
    info = {"cpu": cputype, "filetype": filetype, "dylibs": [], "min": None, "exports": None,
            "signature": None, "symbols": [], "segments": []}
    at = 32
    for _ in range(ncmds):
        cmd, size = struct.unpack_from("<2I", data, at)
        if cmd == LC_LOAD_DYLIB:
            name_off = struct.unpack_from("<I", data, at + 8)[0]
            info["dylibs"].append(data[at + name_off:at + size].split(b"\0")[0].decode())
        elif cmd == LC_BUILD_VERSION:
            platform, minos, sdk = struct.unpack_from("<3I", data, at + 8)
            if platform == PLATFORM_MACOS:
                info["min"] = version(minos)
        elif cmd == LC_VERSION_MIN_MACOSX:
            info["min"] = version(struct.unpack_from("<I", data, at + 8)[0])
        elif cmd == LC_DYLD_INFO_ONLY:
            export_off, export_size = struct.unpack_from("<2I", data, at + 40)
            info["exports"] = trie_names(data, export_off, export_size) if export_size else []
        elif cmd == LC_DYLD_EXPORTS_TRIE:
            off, size_ = struct.unpack_from("<2I", data, at + 8)
            info["exports"] = trie_names(data, off, size_)
        elif cmd == LC_CODE_SIGNATURE:
            info["signature"] = struct.unpack_from("<2I", data, at + 8)
        elif cmd == LC_SEGMENT_64:
            info["segments"].append(data[at + 8:at + 24].split(b"\0")[0].decode())
        elif cmd == LC_SYMTAB:
            symoff, nsyms, stroff, _ = struct.unpack_from("<4I", data, at + 8)
            for i in range(nsyms):
                strx, ntype, _, desc, _ = struct.unpack_from("<IBBHQ", data, symoff + 16 * i)
                name = data[stroff + strx:data.index(b"\0", stroff + strx)].decode()
                info["symbols"].append((name, ntype, desc))
        at += size
    return info


def check_signature(what, data, name, signature):
    """An ad-hoc code directory naming the file, whose page hashes hold."""
    dataoff, datasize = signature
    blob = data[dataoff:dataoff + datasize]
    magic, _, count = struct.unpack_from(">3I", blob, 0)
    if magic != CSMAGIC_EMBEDDED_SIGNATURE:
        fail(f"{what}: the code signature is not an embedded signature")
        return
    directories = []
    for i in range(count):
        slot, offset = struct.unpack_from(">2I", blob, 12 + 8 * i)
        if struct.unpack_from(">I", blob, offset)[0] == CSMAGIC_CODEDIRECTORY:
            directories.append(offset)
    if len(directories) != 1:
        fail(f"{what}: {len(directories)} code directories, not 1")
        return
    cd = directories[0]
    (_, _, _, flags, hash_off, ident_off, _, n_code, code_limit, hash_size, hash_type, _,
     page_shift) = struct.unpack_from(">7I2I4B", blob, cd)
    ident = blob[cd + ident_off:blob.index(b"\0", cd + ident_off)].decode()
    if not flags & CS_ADHOC:
        fail(f"{what}: the code directory is not ad hoc (flags {flags:#x})")
    if ident != name:
        fail(f"{what}: the code directory names {ident!r}, not {name!r}")
    if hash_type != CS_HASHTYPE_SHA256 or hash_size != 32:
        fail(f"{what}: page hashes of type {hash_type}, size {hash_size}, not SHA-256")
        return
    if code_limit != dataoff:
        fail(f"{what}: the signature covers {code_limit} bytes, not the {dataoff} before it")
    page = 1 << page_shift
    if n_code != (code_limit + page - 1) // page:
        fail(f"{what}: {n_code} page hashes for {code_limit} bytes of {page}-byte pages")
        return
    bad = [i for i in range(n_code)
           if hashlib.sha256(data[i * page:min((i + 1) * page, code_limit)]).digest()
           != blob[cd + hash_off + 32 * i:cd + hash_off + 32 * (i + 1)]]
    if bad:
        fail(f"{what}: the hashes of pages {bad} do not hold")
    return n_code


def check_slice(what, name, arch, data, host):
    """One architecture's file; returns the host functions it imports."""
    try:
        info = parse_slice(data)
    except (ValueError, IndexError, struct.error, UnicodeDecodeError) as e:
        fail(f"{what}: unreadable: {e}")
        return set()
    if info["filetype"] != MH_BUNDLE:
        fail(f"{what}: file type {info['filetype']}, not a bundle")
    if info["min"] != MIN_MACOS[arch]:
        fail(f"{what}: built for macOS {info['min']}, not {MIN_MACOS[arch]}")
    if info["exports"] != ["_main"]:
        fail(f"{what}: its export trie holds {info['exports']}, not just _main")
    defined = sorted(n for n, t, _ in info["symbols"]
                     if not t & N_STAB and t & N_EXT and t & N_TYPE != N_UNDF)
    if defined != ["_main"]:
        fail(f"{what}: external symbols {defined}, not just _main")
    if any(t & N_STAB for _, t, _ in info["symbols"]):
        fail(f"{what}: holds debugging symbols (they name the build's object files)")
    imported = set()
    for n, t, desc in info["symbols"]:
        if t & N_STAB or not t & N_EXT or t & N_TYPE != N_UNDF:
            continue
        ordinal = desc >> 8
        if n.startswith("_") and n[1:] in host:
            if ordinal != FLAT_LOOKUP_ORDINAL:
                fail(f"{what}: the host's {n} is bound to library {ordinal}, not left to the host")
            imported.add(n[1:])
        elif n in SYSTEM_IMPORTS:
            bound = (info["dylibs"][ordinal - 1] if 0 < ordinal <= len(info["dylibs"])
                     else "the host (a flat lookup)" if ordinal == FLAT_LOOKUP_ORDINAL
                     else f"library ordinal {ordinal}")
            if bound != SYSTEM_IMPORTS[n]:
                fail(f"{what}: {n} is bound to {bound}, not {SYSTEM_IMPORTS[n]}")
        else:
            fail(f"{what}: imports {n}, neither a host function nor a system name of the list "
                 "(a name the plug-ins need from the system goes into SYSTEM_IMPORTS and the "
                 "link stub of its library, macos/sysroot/usr/lib)")
    for dylib in info["dylibs"]:
        if dylib not in (LIBSYSTEM, LIBCXX):
            fail(f"{what}: loads {dylib}")
    if arch == "arm64" and not info["signature"]:
        fail(f"{what}: not signed; Apple Silicon Macs refuse unsigned code")
    elif info["signature"]:
        check_signature(what, data, name, info["signature"])
    return imported


def slices(data):
    """(cpu type, bytes) of each slice of a universal file."""
    magic, count = struct.unpack_from(">2I", data, 0)
    if magic != 0xCAFEBABE:
        raise ValueError("not a universal file")
    out = []
    for i in range(count):
        cpu, _, offset, size, _ = struct.unpack_from(">5I", data, 8 + 20 * i)
        out.append((cpu, data[offset:offset + size]))
    return out


def stray_paths(data, machine_paths):
    """The build machine's folders named in a file, and in an executable
    any absolute path but the system libraries' names."""
    found = {p for p in machine_paths if p in data}
    if data[:4] == b"\xca\xfe\xba\xbe":
        found |= {m.group(0) for m in re.finditer(rb"/(?:[\w.~+-]+/)+[\w.~+-]+", data)
                  if m.group(0) not in ALLOWED_PATHS}
    return sorted(found)


def check_bundle(path, name, host, version_text, machine_paths):
    """A bundle; returns {arch: host functions imported}, and the slices'
    lowest macOS versions."""
    files = sorted(os.path.relpath(os.path.join(d, f), path)
                   for d, _, fs in os.walk(path) for f in fs)
    want = ["Contents/Info.plist", f"Contents/MacOS/{name}", "Contents/PkgInfo"]
    if files != want:
        fail(f"{name}.mxo: holds {files}, not {want}")
    def read(*parts):
        try:
            with open(os.path.join(path, "Contents", *parts), "rb") as f:
                return f.read()
        except OSError:
            return b""

    if read("PkgInfo") != b"iLaX????":
        fail(f"{name}.mxo: PkgInfo is not iLaX????")
    raw = read("Info.plist")
    try:
        plist = plistlib.loads(raw)
    except Exception as e:  # plistlib raises several kinds on a bad file
        fail(f"{name}.mxo: Info.plist is unreadable: {e}")
        plist = {}
    for key, value in (("CFBundleExecutable", name), ("CFBundleName", name),
                       ("CFBundlePackageType", "iLaX"), ("CFBundleVersion", version_text),
                       ("CFBundleShortVersionString", version_text)):
        if plist.get(key) != value:
            fail(f"{name}.mxo: Info.plist's {key} is {plist.get(key)!r}, not {value!r}")
    ident = plist.get("CFBundleIdentifier", "")
    if not re.fullmatch(r"[A-Za-z0-9.-]+", ident):
        fail(f"{name}.mxo: bundle identifier {ident!r} has characters a bundle cannot")
    data = read("MacOS", name)
    for blob, label in ((data, "MacOS/" + name), (raw, "Info.plist")):
        stray = stray_paths(blob, machine_paths)
        if stray:
            fail(f"{name}.mxo: {label} holds paths of the build machine: {stray[:3]}")
    try:
        parts = slices(data)
    except (ValueError, struct.error) as e:
        fail(f"{name}.mxo: {e}")
        return {}, {}
    archs = sorted(ARCH_NAMES.get(cpu, hex(cpu)) for cpu, _ in parts)
    if archs != ["arm64", "x86_64"]:
        fail(f"{name}.mxo: slices {archs}, not arm64 and x86_64")
    imports, lowest = {}, {}
    for cpu, part in parts:
        arch = ARCH_NAMES.get(cpu)
        if arch:
            imports[arch] = check_slice(f"{name}.mxo ({arch})", name, arch, part, host)
            lowest[arch] = parse_slice(part)["min"]
    if len(imports) == 2 and imports["arm64"] != imports["x86_64"]:
        fail(f"{name}.mxo: the slices import different host functions: "
             f"{sorted(imports['arm64'] ^ imports['x86_64'])}")
    return imports, lowest


def windows_imports(win, folder, name):
    """The host functions a .mxe64 file imports (MaxAPI.dll, MaxAudio.dll)."""
    path = os.path.join(win, "package", "kiv.descriptors", folder, name + ".mxe64")
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True,
                          text=True, check=True).stdout
    names = set()
    for block in re.split(r"\n\s*DLL Name: ", dump)[1:]:
        dll, _, rest = block.partition("\n")
        if dll.strip() in ("MaxAPI.dll", "MaxAudio.dll"):
            names.update(re.findall(r"^\t[0-9a-f]+\t\s*\d+\s+(\S+)", rest, re.M))
    return names


def macos_min_version(lowest):
    return ".".join(str(n) for n in min(lowest)[:2])


def check_zip(path, lowest):
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(path) as z:
            z.extractall(tmp)
            modes = {i.filename: i.external_attr >> 16 for i in z.infolist()}
        package = os.path.join(tmp, "kiv.descriptors")
        for folder, names in (("externals", [c["name"] for c in CLASSES]),
                              ("extensions", ["kiv.splash"])):
            for name in names:
                if not os.path.isfile(os.path.join(package, folder, name + ".mxe64")):
                    fail(f"the zip has no {folder}/{name}.mxe64")
                exe = f"kiv.descriptors/{folder}/{name}.mxo/Contents/MacOS/{name}"
                if exe not in modes:
                    fail(f"the zip has no {exe}")
                elif not modes[exe] & 0o100:
                    fail(f"the zip's {exe} is not executable")
        with open(os.path.join(package, "package-info.json"), encoding="utf-8") as f:
            info = json.load(f)
        want = {"windows": {"platform": ["x64"], "min_version": "none"},
                "macintosh": {"platform": ["x64", "aarch64"],
                              "min_version": macos_min_version(lowest)}}
        if info.get("os") != want:
            fail(f"package-info.json: os is {info.get('os')}, not {want}")
        listed = {f"{folder}/{n}" for folder, names in info.get("filelist", {}).items()
                  for n in names}
        packed = {os.path.relpath(os.path.join(d, n), package)
                  for d, _, ns in os.walk(package) for n in ns}
        packed = {p for p in packed if "/" in p}
        if listed != packed:
            fail(f"package-info.json: filelist and zip differ: {sorted(listed ^ packed)[:5]}")
        print(f"{os.path.basename(path)}: {len(modes)} entries, both systems' plug-ins")


def main():
    args = sys.argv[1:]
    zip_path = None
    if "--zip" in args:
        i = args.index("--zip")
        zip_path = args[i + 1]
        del args[i:i + 2]
    mac = args[0]
    win = args[1] if len(args) > 1 else None
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        version_text = re.search(r"project\(kiv_descriptors VERSION ([0-9.]+)", f.read()).group(1)
    host = host_functions()
    machine_paths = {os.path.realpath(p).encode() for p in (ROOT, mac)}
    package = os.path.join(mac, "package", "kiv.descriptors")
    found = {folder: sorted(b[:-4] for b in os.listdir(os.path.join(package, folder))
                            if b.endswith(".mxo"))
             for folder in ("externals", "extensions")}
    if found["externals"] != sorted(c["name"] for c in CLASSES):
        fail(f"the bundles in externals are not the registry's classes: {found['externals']}")
    if found["extensions"] != ["kiv.splash"]:
        fail(f"the bundles in extensions are {found['extensions']}, not kiv.splash")
    lowest, sizes = set(), {}
    for folder, names in found.items():
        for name in names:
            path = os.path.join(package, folder, name + ".mxo")
            imports, mins = check_bundle(path, name, host, version_text, machine_paths)
            lowest.update(mins.values())
            sizes[name] = os.path.getsize(os.path.join(path, "Contents", "MacOS", name))
            if win and imports.get("arm64") is not None:
                windows = windows_imports(win, folder, name)
                if imports["arm64"] != windows:
                    fail(f"{name}: host functions of the bundle and of the .mxe64 file differ: "
                         f"{sorted(imports['arm64'] ^ windows)}")
    count = sum(len(n) for n in found.values())
    print(f"checked {count} universal bundles ({min(sizes.values())} to {max(sizes.values())} "
          f"bytes each){', host imports as in ' + win if win else ''}")
    if zip_path:
        check_zip(zip_path, lowest)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# The release check: the one Pagelift-<version>-win32.zip in BUILD/package
# holds exactly the exe, README.txt and LICENSE.txt; its exe is the built
# BUILD/app/Pagelift.exe byte for byte, a 32-bit x86 program whose version
# resource (and manifest) carry the zip's version; the texts are Windows
# text naming that version and the resource's copyright; the .sha256 beside
# it is the zip's. The zip is read once into a record, and a table of named
# checks looks at it; prints each problem after the name of the check that
# found it, and fails if there is one.
#   check_zip.py BUILD               checks the release of that build
#   check_zip.py --self-test BUILD   checks that the release passes and that
#                                    each planted fault in copies of it is
#                                    reported by the check named for it
import hashlib
import io
import os
import re
import shutil
import sys
import tempfile
import zipfile
from dataclasses import dataclass, field
from typing import Dict, Optional, Set

try:
    import pefile
except ImportError:
    # Debian's python3-pefile (scripts/setup) is in the system Python's
    # packages, which a python3 of one's own on the PATH does not look in.
    sys.path.append("/usr/lib/python3/dist-packages")
    import pefile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENTRIES = {"Pagelift.exe", "README.txt", "LICENSE.txt"}
NAME = re.compile(r"Pagelift-(\d+\.\d+\.\d+\.\d+)-win32\.zip")
BOM = "\ufeff".encode("utf-8")
RT_MANIFEST = 24
I386 = 0x14C


class BadExe(Exception):
    pass


def quad(high, low):
    return "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)


def first_resource(pe, type_id):
    """The bytes of a PE file's first resource of that type, or None."""
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == type_id:
            entry = kind
            while hasattr(entry, "directory"):
                entry = entry.directory.entries[0]
            return pe.get_data(entry.data.struct.OffsetToData, entry.data.struct.Size)
    return None


# ---- The reader ---------------------------------------------------------------


@dataclass
class Exe:
    """What the checks look at in the zip's exe. When it cannot be read as a
    Windows program, error says why and only what came before is set."""

    machine: Optional[int] = None
    file_version: Optional[str] = None
    product_version: Optional[str] = None
    strings: Dict[str, str] = field(default_factory=dict)
    manifest: str = ""
    error: Optional[str] = None


@dataclass
class Release:
    """A release zip and what it is checked against, read once."""

    name: str  # the zip's file name
    version: Optional[str]  # from the name; None when it is not a release's name
    sums: Optional[str]  # the .sha256 beside the zip
    sums_error: Optional[str]  # why it could not be read
    digest: str  # the zip's SHA-256
    zip_error: Optional[str]  # why the zip does not open
    damaged: Optional[str]  # the first entry whose CRC fails
    names: Set[str]  # every entry
    files: Dict[str, bytes]  # the entries of ENTRIES that are there and whole
    exe: Optional[Exe]  # None when the zip holds no Pagelift.exe
    built_exe_path: str
    built_exe: bytes
    licence_path: str
    licence: str  # the repository's licence


def read_exe(data):
    exe = Exe()
    try:
        pe = pefile.PE(data=data, fast_load=True)
        exe.machine = pe.FILE_HEADER.Machine
        pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
        if not getattr(pe, "VS_FIXEDFILEINFO", None):
            raise BadExe("it has no version resource")
        fixed = pe.VS_FIXEDFILEINFO[0]
        exe.file_version = quad(fixed.FileVersionMS, fixed.FileVersionLS)
        exe.product_version = quad(fixed.ProductVersionMS, fixed.ProductVersionLS)
        for info in pe.FileInfo:
            for block in info:
                for table in getattr(block, "StringTable", []):
                    exe.strings.update((k.decode(), v.decode()) for k, v in table.entries.items())
        exe.manifest = (first_resource(pe, RT_MANIFEST) or b"").decode("utf-8", "replace")
    except (BadExe, pefile.PEFormatError) as error:
        exe.error = str(error)
    return exe


def read_release(zip_path, built_exe_path, licence_path):
    name = os.path.basename(zip_path)
    match = NAME.fullmatch(name)
    with open(zip_path, "rb") as f:
        zip_bytes = f.read()
    sums = sums_error = None
    try:
        with open(zip_path + ".sha256", encoding="ascii") as f:
            sums = f.read()
    except OSError as error:
        sums_error = str(error)
    zip_error = damaged = None
    names = set()
    files = {}
    try:
        archive = zipfile.ZipFile(io.BytesIO(zip_bytes))
    except zipfile.BadZipFile as error:
        zip_error = str(error)
    else:
        with archive:
            damaged = archive.testzip()
            names = set(archive.namelist())
            for entry in names & ENTRIES:
                try:
                    files[entry] = archive.read(entry)
                except zipfile.BadZipFile:
                    pass  # damaged: left out, and the damage is reported
    with open(built_exe_path, "rb") as f:
        built_exe = f.read()
    with open(licence_path, encoding="utf-8") as f:
        licence = f.read()
    exe = files.get("Pagelift.exe")
    return Release(
        name=name,
        version=match and match.group(1),
        sums=sums,
        sums_error=sums_error,
        digest=hashlib.sha256(zip_bytes).hexdigest(),
        zip_error=zip_error,
        damaged=damaged,
        names=names,
        files=files,
        exe=None if exe is None else read_exe(exe),
        built_exe_path=built_exe_path,
        built_exe=built_exe,
        licence_path=licence_path,
        licence=licence,
    )


# ---- The checks ---------------------------------------------------------------
# Each takes the release and returns its problem as a line of text, or None.
# Those about a part that is not there leave it to the check that misses it.


def zip_name(r):
    if r.version is None:
        return "%s is not named Pagelift-<a.b.c.d>-win32.zip" % r.name
    return None


def checksum(r):
    if r.sums_error is not None:
        return "no checksum beside the zip: %s" % r.sums_error
    if r.sums != "%s  %s\n" % (r.digest, r.name):
        return "%s.sha256 is not the zip's SHA-256 line: %r" % (r.name, r.sums)
    return None


def zip_opens(r):
    return None if r.zip_error is None else "%s is not a zip: %s" % (r.name, r.zip_error)


def zip_intact(r):
    return None if not r.damaged else "%s: %s is damaged" % (r.name, r.damaged)


def zip_entries(r):
    if r.names != ENTRIES:
        return "the zip holds %s, not %s" % (sorted(r.names), sorted(ENTRIES))
    return None


def exe_is_built(r):
    if r.exe is not None and r.files["Pagelift.exe"] != r.built_exe:
        return "Pagelift.exe in the zip is not the built %s" % r.built_exe_path
    return None


def exe_is_x86(r):
    if r.exe is not None and r.exe.machine is not None and r.exe.machine != I386:
        return "Pagelift.exe is not a 32-bit x86 program (machine 0x%x)" % r.exe.machine
    return None


def exe_reads(r):
    if r.exe is not None and r.exe.error is not None:
        return "Pagelift.exe cannot be read as a Windows program: %s" % r.exe.error
    return None


def readable_exe(r):
    """The zip's exe when it was read as a Windows program, else None."""
    return r.exe if r.exe is not None and r.exe.error is None else None


def exe_version(what, value_of):
    """A check that the exe's version value named what is the zip's."""

    def check(r):
        exe = readable_exe(r)
        if exe is not None and value_of(exe) != r.version:
            return "Pagelift.exe: %s is %s, the zip's name says %s" % (what, value_of(exe), r.version)
        return None

    return check


def manifest_version(r):
    exe = readable_exe(r)
    if exe is None:
        return None
    identity = re.search(r'<assemblyIdentity[^>]*\sversion="([^"]*)"', exe.manifest)
    if not identity or identity.group(1) != r.version:
        return "Pagelift.exe: the manifest's assembly version is %s, the zip's name says %s" % (
            identity and identity.group(1), r.version)
    return None


def text_check(entry, problem, is_wrong):
    """A check that the zip's text entry is Windows text in one respect."""

    def check(r):
        data = r.files.get(entry)
        return "%s %s" % (entry, problem) if data is not None and is_wrong(data) else None

    return check


def not_utf8(data):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return True
    return False


def readme_version(r):
    readme = r.files.get("README.txt")
    if readme is not None and ("Pagelift %s" % r.version).encode() not in readme:
        return "README.txt does not name Pagelift %s" % r.version
    return None


def zipped_licence(r):
    """The zip's LICENSE.txt as the repository's text, or None."""
    data = r.files.get("LICENSE.txt")
    if data is None:
        return None
    return data.decode("utf-8", "replace").lstrip(BOM.decode()).replace("\r\n", "\n")


def licence_is_repository(r):
    licence = zipped_licence(r)
    if licence is not None and licence != r.licence:
        return "LICENSE.txt in the zip is not %s" % r.licence_path
    return None


def licence_copyright(r):
    licence = zipped_licence(r)
    exe = readable_exe(r)
    copyright = exe.strings.get("LegalCopyright") if exe is not None else None
    if licence is not None and copyright and copyright not in licence:
        return "LICENSE.txt does not hold the version resource's %r" % copyright
    return None


# (name, check, whether the checks after it are left out when it fails: they
# would read a version or entries that are not there)
CHECKS = [
    ("zip name", zip_name, True),
    ("checksum", checksum, False),
    ("zip opens", zip_opens, True),
    ("zip intact", zip_intact, False),
    ("zip entries", zip_entries, False),
    ("exe is the built one", exe_is_built, False),
    ("exe is 32-bit x86", exe_is_x86, False),
    ("exe reads as a Windows program", exe_reads, False),
    ("exe fixed file version", exe_version("the fixed file version", lambda e: e.file_version), False),
    ("exe fixed product version", exe_version("the fixed product version", lambda e: e.product_version),
     False),
    ("exe FileVersion", exe_version("FileVersion", lambda e: e.strings.get("FileVersion")), False),
    ("exe ProductVersion", exe_version("ProductVersion", lambda e: e.strings.get("ProductVersion")), False),
    ("exe manifest version", manifest_version, False),
]
for _text in ("README.txt", "LICENSE.txt"):
    CHECKS += [
        ("%s byte order mark" % _text,
         text_check(_text, "does not start with a UTF-8 byte order mark", lambda d: not d.startswith(BOM)),
         False),
        ("%s line ends" % _text,
         text_check(_text, "has line ends that are not CRLF", lambda d: re.search(rb"(?<!\r)\n", d)), False),
        ("%s UTF-8" % _text, text_check(_text, "is not UTF-8", not_utf8), False),
    ]
CHECKS += [
    ("README version", readme_version, False),
    ("licence is the repository's", licence_is_repository, False),
    ("licence copyright", licence_copyright, False),
]


def check(zip_path, built_exe, licence_path):
    """The problems of the release at zip_path, as (check name, problem text)."""
    release = read_release(zip_path, built_exe, licence_path)
    problems = []
    for name, test, stops in CHECKS:
        problem = test(release)
        if problem is not None:
            problems.append((name, problem))
            if stops:
                break
    return problems


def release_of(build):
    folder = os.path.join(build, "package")
    zips = sorted(f for f in os.listdir(folder) if f.endswith(".zip")) if os.path.isdir(folder) else []
    if len(zips) != 1:
        sys.exit("check_zip: expected one zip in %s, found %s" % (folder, zips or "none"))
    return os.path.join(folder, zips[0]), os.path.join(build, "app", "Pagelift.exe")


def rezip(zip_path, out_path, change):
    """Copies the release with change(files) applied, and a matching checksum."""
    with zipfile.ZipFile(zip_path) as archive:
        files = {info.filename: archive.read(info) for info in archive.infolist()}
    change(files)
    with zipfile.ZipFile(out_path, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry, data in files.items():
            archive.writestr(entry, data)
    with open(out_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(out_path + ".sha256", "w", encoding="ascii") as f:
        f.write("%s  %s\n" % (digest, os.path.basename(out_path)))


def self_test(build):
    zip_path, built_exe = release_of(build)
    licence = os.path.join(ROOT, "LICENSE.txt")
    version = NAME.fullmatch(os.path.basename(zip_path)).group(1)
    failures = []
    problems = check(zip_path, built_exe, licence)
    if problems:
        failures.append("the release itself: %s" % problems)

    text_version = version.encode("utf-16-le")
    other = "9" * len(version.split(".")[0]) + version[len(version.split(".")[0]) :]

    def flip_byte(files):
        exe = bytearray(files["Pagelift.exe"])
        exe[len(exe) // 2] ^= 0xFF
        files["Pagelift.exe"] = bytes(exe)

    def other_string_version(files):
        files["Pagelift.exe"] = files["Pagelift.exe"].replace(text_version, other.encode("utf-16-le"))

    def pe_header(files):
        exe = files["Pagelift.exe"]
        return exe, int.from_bytes(exe[0x3C:0x40], "little")

    def no_pe_signature(files):
        exe, pe = pe_header(files)
        files["Pagelift.exe"] = exe[:pe] + b"XX\0\0" + exe[pe + 4 :]

    def amd64_machine(files):
        exe, pe = pe_header(files)
        files["Pagelift.exe"] = exe[: pe + 4] + (0x8664).to_bytes(2, "little") + exe[pe + 6 :]

    def other_manifest_version(files):
        files["Pagelift.exe"] = files["Pagelift.exe"].replace(
            ('version="%s"' % version).encode(), ('version="%s"' % other).encode())

    def drop(entry):
        return lambda files: files.pop(entry)

    def unix_readme(files):
        files["README.txt"] = files["README.txt"].replace(b"\r\n", b"\n")

    def other_licence(files):
        files["LICENSE.txt"] = files["LICENSE.txt"].replace(b"Corvitan", b"Someone")

    # (what is planted, change to the files, the exe passed as the built one,
    #  whether the .sha256 is spoiled, name of the copy, the check that must
    #  report it)
    plants = [
        ("an exe not the built one", flip_byte, None, False, None, "exe is the built one"),
        ("other version strings", other_string_version, "zip", False, None, "exe ProductVersion"),
        ("an exe without a PE header", no_pe_signature, "zip", False, None, "exe reads as a Windows program"),
        ("an exe for AMD64", amd64_machine, "zip", False, None, "exe is 32-bit x86"),
        ("another manifest version", other_manifest_version, "zip", False, None, "exe manifest version"),
        ("a zip named for another version", None, None, False, "Pagelift-%s-win32.zip" % other,
         "exe fixed file version"),
        ("a wrong checksum", None, None, True, None, "checksum"),
        ("no licence", drop("LICENSE.txt"), None, False, None, "zip entries"),
        ("a README with Unix line ends", unix_readme, None, False, None, "README.txt line ends"),
        ("a licence other than the repository's", other_licence, None, False, None,
         "licence is the repository's"),
    ]
    names = [name for name, _, _ in CHECKS]
    for what, *_, expected in plants:
        if expected not in names:
            failures.append("%s: no check is named %r" % (what, expected))
    work = tempfile.mkdtemp(prefix="check_zip.")
    try:
        for what, change, exe_from, spoil_sum, name, expected in plants:
            copy = os.path.join(work, name or os.path.basename(zip_path))
            rezip(zip_path, copy, change or (lambda files: None))
            exe = built_exe
            if exe_from == "zip":
                exe = os.path.join(work, "Pagelift.exe")
                with zipfile.ZipFile(copy) as archive, open(exe, "wb") as f:
                    f.write(archive.read("Pagelift.exe"))
            if spoil_sum:
                with open(copy + ".sha256", "w") as f:
                    f.write("%s  %s\n" % ("0" * 64, os.path.basename(copy)))
            found = check(copy, exe, licence)
            if expected not in (name for name, _ in found):
                failures.append("%s: not reported by %r (%s)" % (what, expected, found or "no problem found"))
            os.remove(copy)
            os.remove(copy + ".sha256")
    finally:
        shutil.rmtree(work)
    for failure in failures:
        print("check_zip self-test: " + failure)
    if not failures:
        print("check_zip self-test: the release passes, and all %d planted faults are reported" % len(plants))
    return not failures


def main(argv):
    if len(argv) == 2 and argv[0] == "--self-test":
        return 0 if self_test(argv[1]) else 1
    if len(argv) != 1:
        sys.exit("usage: check_zip.py [--self-test] BUILD")
    zip_path, built_exe = release_of(argv[0])
    problems = check(zip_path, built_exe, os.path.join(ROOT, "LICENSE.txt"))
    for name, problem in problems:
        print("check_zip: %s: %s" % (name, problem))
    if not problems:
        print("check_zip: %s is the release of %s" % (os.path.relpath(zip_path), os.path.relpath(built_exe)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

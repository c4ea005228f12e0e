#!/usr/bin/env python3
# The release check: the one Pagelift-<version>-win32.zip in BUILD/package
# holds exactly the exe, README.txt and LICENSE.txt; its exe is the built
# BUILD/app/Pagelift.exe byte for byte, a 32-bit x86 program whose version
# resource (and manifest) carry the zip's version; the texts are Windows
# text naming that version and the resource's copyright; the .sha256 beside
# it is the zip's. Prints each problem and fails if there is one.
#   check_zip.py BUILD               checks the release of that build
#   check_zip.py --self-test BUILD   checks that the release passes and that
#                                    each planted fault in copies of it is
#                                    reported
import hashlib
import io
import os
import re
import shutil
import struct
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENTRIES = {"Pagelift.exe", "README.txt", "LICENSE.txt"}
NAME = re.compile(r"Pagelift-(\d+\.\d+\.\d+\.\d+)-win32\.zip")
BOM = "\ufeff".encode("utf-8")
RT_VERSION = 16
RT_MANIFEST = 24
I386 = 0x14C


class BadExe(Exception):
    pass


def pe_resources(exe):
    """{type id: first resource's bytes} of a PE file's resource section."""
    if exe[:2] != b"MZ":
        raise BadExe("not an MZ executable")
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe : pe + 4] != b"PE\0\0":
        raise BadExe("no PE header")
    machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", exe, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", exe, optional)[0]
    # The data directories follow the optional header's fixed part, which is
    # longer in a 64-bit program.
    fixed_part = {0x10B: 96, 0x20B: 112}.get(magic)
    if fixed_part is None:
        raise BadExe("unknown optional header 0x%x" % magic)
    directories = optional + fixed_part
    resource_rva = struct.unpack_from("<I", exe, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = [struct.unpack_from("<IIII", exe, table + 40 * i + 8) for i in range(sections)]

    def at(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise BadExe("address 0x%x is in no section" % rva)

    base = at(resource_rva)

    def entries(offset):
        named, ids = struct.unpack_from("<HH", exe, base + offset + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", exe, base + offset + 16 + 8 * i)
            yield name, target

    def first_leaf(target):
        while target & 0x80000000:
            target = next(entries(target & 0x7FFFFFFF))[1]
        rva, size = struct.unpack_from("<II", exe, base + target)
        return exe[at(rva) : at(rva) + size]

    found = {name: first_leaf(target) for name, target in entries(0) if not name & 0x80000000}
    return machine, found


def version_block(data, offset=0):
    """(key, value bytes, children) of a VS_VERSIONINFO block."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6 : key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[pos : min(pos + value_size, end)]
    pos = (pos + value_size + 3) & ~3
    children = []
    while pos < end:
        child = version_block(data, pos)
        children.append(child[:3])
        pos = (pos + child[3] + 3) & ~3
    return key, value, children, length


def version_values(resource):
    """(file version, product version, {string name: value}) of a version resource."""
    key, fixed, children, _ = version_block(resource)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        raise BadExe("the version resource is malformed")
    ms, ls, pms, pls = struct.unpack_from("<IIII", fixed, 8)
    quad = lambda hi, lo: "%d.%d.%d.%d" % (hi >> 16, hi & 0xFFFF, lo >> 16, lo & 0xFFFF)
    strings = {}
    for key, _, tables in children:
        if key == "StringFileInfo":
            for _, _, values in tables:
                for name, value, _ in values:
                    strings[name] = value.decode("utf-16-le").split("\0")[0]
    return quad(ms, ls), quad(pms, pls), strings


def windows_text_problems(name, data):
    if not data.startswith(BOM):
        yield "%s does not start with a UTF-8 byte order mark" % name
    if re.search(rb"(?<!\r)\n", data):
        yield "%s has line ends that are not CRLF" % name
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        yield "%s is not UTF-8" % name


def check(zip_path, built_exe, licence_path):
    """The problems of the release at zip_path, each as a line of text."""
    problems = []
    name = os.path.basename(zip_path)
    match = NAME.fullmatch(name)
    if not match:
        return ["%s is not named Pagelift-<a.b.c.d>-win32.zip" % name]
    version = match.group(1)

    with open(zip_path, "rb") as f:
        zip_bytes = f.read()
    try:
        with open(zip_path + ".sha256", encoding="ascii") as f:
            sums = f.read()
        if sums != "%s  %s\n" % (hashlib.sha256(zip_bytes).hexdigest(), name):
            problems.append("%s.sha256 is not the zip's SHA-256 line: %r" % (name, sums))
    except OSError as error:
        problems.append("no checksum beside the zip: %s" % error)

    try:
        archive = zipfile.ZipFile(io.BytesIO(zip_bytes))
        bad = archive.testzip()
    except zipfile.BadZipFile as error:
        return problems + ["%s is not a zip: %s" % (name, error)]
    if bad:
        problems.append("%s: %s is damaged" % (name, bad))
    names = set(archive.namelist())
    if names != ENTRIES:
        problems.append("the zip holds %s, not %s" % (sorted(names), sorted(ENTRIES)))
    files = {entry: archive.read(entry) for entry in names & ENTRIES}

    exe = files.get("Pagelift.exe")
    if exe is not None:
        with open(built_exe, "rb") as f:
            if exe != f.read():
                problems.append("Pagelift.exe in the zip is not the built %s" % built_exe)
        copyright = None
        try:
            machine, resources = pe_resources(exe)
            if machine != I386:
                problems.append("Pagelift.exe is not a 32-bit x86 program (machine 0x%x)" % machine)
            if RT_VERSION not in resources:
                raise BadExe("it has no version resource")
            file_version, product_version, strings = version_values(resources[RT_VERSION])
            seen = {
                "the fixed file version": file_version,
                "the fixed product version": product_version,
                "FileVersion": strings.get("FileVersion"),
                "ProductVersion": strings.get("ProductVersion"),
            }
            for what, value in seen.items():
                if value != version:
                    problems.append("Pagelift.exe: %s is %s, the zip's name says %s" % (what, value, version))
            manifest = resources.get(RT_MANIFEST, b"").decode("utf-8", "replace")
            identity = re.search(r'<assemblyIdentity[^>]*\sversion="([^"]*)"', manifest)
            if not identity or identity.group(1) != version:
                problems.append(
                    "Pagelift.exe: the manifest's assembly version is %s, the zip's name says %s"
                    % (identity and identity.group(1), version))
            copyright = strings.get("LegalCopyright")
        except (BadExe, struct.error, IndexError, StopIteration) as error:
            problems.append("Pagelift.exe cannot be read as a Windows program: %s" % error)

    for text in ("README.txt", "LICENSE.txt"):
        if text in files:
            problems += windows_text_problems(text, files[text])
    if "README.txt" in files and ("Pagelift %s" % version).encode() not in files["README.txt"]:
        problems.append("README.txt does not name Pagelift %s" % version)
    if "LICENSE.txt" in files:
        licence = files["LICENSE.txt"].decode("utf-8", "replace").lstrip(BOM.decode()).replace("\r\n", "\n")
        with open(licence_path, encoding="utf-8") as f:
            if licence != f.read():
                problems.append("LICENSE.txt in the zip is not %s" % licence_path)
        if copyright and copyright not in licence:
            problems.append("LICENSE.txt does not hold the version resource's %r" % copyright)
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

    def drop(entry):
        return lambda files: files.pop(entry)

    def unix_readme(files):
        files["README.txt"] = files["README.txt"].replace(b"\r\n", b"\n")

    def other_licence(files):
        files["LICENSE.txt"] = files["LICENSE.txt"].replace(b"Corvitan", b"Someone")

    # (what is planted, change to the files, the exe passed as the built one,
    #  whether the .sha256 is spoiled, name of the copy, what must be reported)
    plants = [
        ("an exe not the built one", flip_byte, None, False, None, "is not the built"),
        ("other version strings", other_string_version, "zip", False, None, "ProductVersion is"),
        ("a zip named for another version", None, None, False, "Pagelift-%s-win32.zip" % other,
         "the fixed file version is"),
        ("a wrong checksum", None, None, True, None, "is not the zip's SHA-256"),
        ("no licence", drop("LICENSE.txt"), None, False, None, "the zip holds"),
        ("a README with Unix line ends", unix_readme, None, False, None, "README.txt has line ends"),
        ("a licence other than the repository's", other_licence, None, False, None,
         "LICENSE.txt in the zip is not"),
    ]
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
            if not any(expected in problem for problem in found):
                failures.append("%s: not reported (%s)" % (what, found or "no problem found"))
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
    for problem in problems:
        print("check_zip: " + problem)
    if not problems:
        print("check_zip: %s is the release of %s" % (os.path.relpath(zip_path), os.path.relpath(built_exe)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
# Makes the release: Pagelift-<version>-win32.zip with the exe, the Windows
# users' README.txt and the licence, and beside it the zip's SHA-256 in the
# form `sha256sum -c` reads. The two text files get Windows line ends and a
# UTF-8 byte order mark, so that every Notepad back to Windows 7 shows them
# right.
#   make_zip.py VERSION EXE README_TEMPLATE LICENSE OUT_DIR
import hashlib
import os
import sys
import time
import zipfile


def windows_text(text):
    return "\ufeff".encode("utf-8") + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def main(version, exe, readme_template, licence, out_dir):
    with open(readme_template, encoding="utf-8") as f:
        readme = f.read().replace("@VERSION@", version)
    with open(licence, encoding="utf-8") as f:
        licence_text = f.read()
    with open(exe, "rb") as f:
        exe_bytes = f.read()
    entries = [
        ("Pagelift.exe", exe_bytes),
        ("README.txt", windows_text(readme)),
        ("LICENSE.txt", windows_text(licence_text)),
    ]

    name = "Pagelift-%s-win32.zip" % version
    os.makedirs(out_dir, exist_ok=True)
    # A zip of another version left from an earlier build is not this release.
    for old in os.listdir(out_dir):
        if old.startswith("Pagelift-") and (old.endswith("-win32.zip") or old.endswith("-win32.zip.sha256")):
            os.remove(os.path.join(out_dir, old))

    # Every entry carries the exe's time, so the zip changes only with its contents.
    stamp = time.localtime(os.stat(exe).st_mtime)[:6]
    path = os.path.join(out_dir, name)
    with zipfile.ZipFile(path + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, date_time=stamp)
            info.create_system = 0  # MS-DOS attributes, as a Windows zip has them
            info.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    os.replace(path + ".part", path)

    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(path + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write("%s  %s\n" % (digest, name))
    print(path)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: make_zip.py VERSION EXE README_TEMPLATE LICENSE OUT_DIR")
    main(*sys.argv[1:])

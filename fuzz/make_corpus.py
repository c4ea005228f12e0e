#!/usr/bin/env python3
"""Writes the seed corpora of the integer-text, version-info, file-name,
folder-path and handed-folder fuzz targets into fuzz/corpus/<name>/."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def utf16(text):
    return text.encode("utf-16-le")


def write(name, seeds):
    folder = HERE / "corpus" / name
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("seed*"):
        old.unlink()
    for i, seed in enumerate(seeds):
        (folder / f"seed{i:02}").write_bytes(seed)


def pad(data):
    return data + b"\0" * (-len(data) % 4)


def block(key, value=b"", text=True, value_units=0, children=()):
    """One block of a version resource, laid out as resource compilers do."""
    out = bytearray(pad(bytes(6) + utf16(key) + b"\0\0"))
    out = bytearray(pad(bytes(out) + value))
    for child in children:
        out = bytearray(pad(bytes(out) + child))
    struct.pack_into("<HHH", out, 0, len(out), value_units, 1 if text else 0)
    return bytes(out)


def string(key, value):
    return block(key, utf16(value) + b"\0\0", True, len(value) + 1)


def table(language, strings):
    return block(language, children=strings)


def resource(tables, var_info_first=False):
    fixed = struct.pack("<I", 0xFEEF04BD) + bytes(48)
    var = block("VarFileInfo",
                children=[block("Translation", struct.pack("<HH", 0x0409, 0x04E4), False, 4)])
    strings = block("StringFileInfo", children=tables)
    children = [var, strings] if var_info_first else [strings, var]
    return block("VS_VERSION_INFO", fixed, False, 52, children)


def integer_text():
    return [t.encode("latin-1") for t in [
        "0", "   12", "-2147483648", "2147483647", "2147483648", "00000000000000000042",
        "$1F", "-$10", "+0X7FFFFFFF", "$FFFFFFFF", "-$80000000", "x10", "0x", "$123456789",
        "0X$1", "3 ", "\t1", "1\x00"]]


def version_info():
    ours = [string("CompanyName", "Corvitan"), string("ProductName", "Corvitan Pagelift"),
            string("ProductVersion", "1.0.0.0"),
            string("LegalCopyright", "Copyright 2026 Corvitan")]
    good = resource([table("040904E4", ours)])
    two_tables = resource([table("040704B0", [string("ProductName", "Erste")]),
                           table("040904E4", ours[1:3])])
    # The value runs on past a NUL; the reader stops at it.
    junk = utf16("1.0\0junk")
    nul_inside = resource([table("040904E4", [block("ProductVersion", junk, True, 8)])])
    # A string that claims more value than its block holds.
    long_claim = bytearray(string("ProductName", "Corvitan Pagelift"))
    long_claim[2] = 0xFF
    bad_string = resource([table("040904E4", [bytes(long_claim), string("ProductVersion", "1")])])
    # The smallest frame a value can have: empty table and string keys.
    smallest = resource([table("", [string("", "v")])])
    # Cut short, with the root either still claiming the whole length or
    # claiming only what is left.
    cut_claiming_all = good[:len(good) // 2]
    cut = bytearray(good[:120])
    struct.pack_into("<H", cut, 0, len(cut))
    return [good, resource([table("040904E4", ours)], var_info_first=True), two_tables,
            nul_inside, bad_string, smallest, cut_claiming_all, bytes(cut), good[:20], b"",
            b"\0" * 5]


def file_names():
    return [utf16(t) for t in [
        "C:\\docs\\Report.pdf", "C:\\docs\\a.pdf.PDF", "C:\\docs\\plan.pdf.final.pdf",
        "C:\\docs\\x.pdfpdf.pdf", "C:\\docs.d\\noext", "C:a.pdf", ".pdf", ".pdf.pdf",
        "\u00e9t\u00e9.PDF", "x.pdf ", "x.p\u00f0f", "a*bc|abcbc", "*.pdf|x.pdf.pdf",
        "a*b*|ab", "\\\\server\\share\\", ""]]


def folder_path():
    # The first byte: 1 makes the path a tree, 2 makes its expansion fail,
    # 4 expands it under a folder.
    cases = [
        (1, "C:\\t"), (1, "C:\\"), (1, "D:/x/"), (1, "\\\\server\\share\\"),
        (1, "\\\\?\\C:\\t"), (0, "C:\\absent"), (2, "C:\\t"), (5, "docs"),
        (1, "C:\\" + "d" * 245), (1, "C:\\" + "d" * 244), (1, "\\\\?\\C:\\" + "d" * 248),
        (1, "C:\\a:b"), (1, "   "), (1, "C:\\a|b"), (1, "C:\\a\tb"), (4, "a:b"),
    ]
    return [bytes([mode]) + utf16(path) for mode, path in cases]


def handed_folder():
    # The first byte: 0 the hand-over's own mark, else another; bit 7 puts
    # the bytes at an odd address.
    cases = [
        (0, utf16("C:\\Scans")), (0x80, utf16("C:\\Scans")), (0, b""), (1, utf16("C:\\x")),
        (0, utf16("C:\\x")[:-1]), (0, utf16("C:\\a") + b"\0\0" + utf16("b")),
        (0, utf16("\\\\?\\C:\\" + "d" * 200)),
    ]
    return [bytes([mode]) + data for mode, data in cases]


if __name__ == "__main__":
    write("integer_text", integer_text())
    write("version_info", version_info())
    write("file_names", file_names())
    write("folder_path", folder_path())
    write("handed_folder", handed_folder())

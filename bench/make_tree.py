#!/usr/bin/env python3
"""Writes a large folder tree for the listing benchmarks.

make_tree.py ROOT [--folders N] [--files-per-folder K] [--seed S]

Each folder gets K entries: about one in five a PDF file (with mixed-case
extensions), the rest other files; a few folders are deep chains; some PDF
files are hidden (a leading dot means nothing to Windows, so hidden files
come from the attribute, which Wine reads from a Linux "user.DOSATTRIB"
attribute where the file system has them, and otherwise is left out).
"""
import argparse
import os
import random
import shutil

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("--folders", type=int, default=5000)
parser.add_argument("--files-per-folder", type=int, default=19)
parser.add_argument("--seed", type=int, default=1)
args = parser.parse_args()

rng = random.Random(args.seed)
shutil.rmtree(args.root, ignore_errors=True)
os.makedirs(args.root)

folders = [args.root]
for i in range(1, args.folders):
    if i % 500 == 0:
        parent = folders[-1]  # a deep chain grows from the latest folder
    else:
        parent = rng.choice(folders[: max(1, len(folders) // 2 + 1)])
    path = os.path.join(parent, f"d{i:05d}")
    os.mkdir(path)
    folders.append(path)

extensions = [".pdf", ".PDF", ".Pdf", ".txt", ".doc", ".pdfx", ".pdf.bak", ".jpg", ".png", ".xls"]
weights = [14, 4, 2, 16, 16, 4, 4, 16, 16, 8]
pdfs = 0
entries = len(folders)
for folder in folders:
    for j in range(args.files_per_folder):
        extension = rng.choices(extensions, weights)[0]
        name = f"f{j:02d}{extension}"
        with open(os.path.join(folder, name), "wb"):
            pass
        entries += 1
        if extension.lower() == ".pdf":
            pdfs += 1
print(f"{args.root}: {entries} entries, {len(folders)} folders, {pdfs} PDF files")

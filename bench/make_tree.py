#!/usr/bin/env python3
"""Writes a large folder tree for the listing benchmarks.

make_tree.py ROOT [--folders N] [--files-per-folder K] [--chains C]
                  [--chain-depth D] [--seed S]

Each folder gets K empty files: about one in five a PDF file (with
mixed-case extensions and look-alikes such as ".pdfx" and ".pdf.bak"), the
rest other files. C chains of D nested folders hang from the root, short
enough that the deepest file stays under the Windows path limit. Some PDF
files and one folder full of them are hidden: Windows knows hidden files by
their attribute, which Wine reads from the Linux "user.DOSATTRIB" extended
attribute, and Wine also shows names with a leading dot as hidden.

Prints one line: entries, folders, PDF files, hidden PDF files, the deepest
folder level and the longest path below ROOT.
"""
import argparse
import os
import random
import shutil

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("--folders", type=int, default=5000)
parser.add_argument("--files-per-folder", type=int, default=20)
parser.add_argument("--chains", type=int, default=4)
parser.add_argument("--chain-depth", type=int, default=25)
parser.add_argument("--seed", type=int, default=1)
args = parser.parse_args()

HIDDEN = b"0x2"  # FILE_ATTRIBUTE_HIDDEN, in the form Wine writes it


def hide(path):
    """Marks a file or folder hidden for Wine; False where the file system
    keeps no extended attributes."""
    try:
        os.setxattr(path, "user.DOSATTRIB", HIDDEN)
        return True
    except OSError:
        return False


rng = random.Random(args.seed)
shutil.rmtree(args.root, ignore_errors=True)
os.makedirs(args.root)

# The chains first, then the bushy part: a folder's parent is any earlier
# folder of the bushy part, the older ones more often, so that the tree is
# both wide and a few levels deep.
folders = [args.root]
depth = {args.root: 0}
bushy = [args.root]
number = 0


def add_folder(parent):
    global number
    number += 1
    path = os.path.join(parent, f"d{number:05d}")
    os.mkdir(path)
    folders.append(path)
    depth[path] = depth[parent] + 1
    return path


for _ in range(args.chains):
    parent = args.root
    for _ in range(args.chain_depth):
        parent = add_folder(parent)
while len(folders) <= args.folders:
    bushy.append(add_folder(rng.choice(bushy[: max(1, len(bushy) // 2 + 1)])))

hidden_folder = bushy[len(bushy) // 3]
hidden_folder_ok = hide(hidden_folder)

extensions = [".pdf", ".PDF", ".Pdf", ".txt", ".doc", ".pdfx", ".pdf.bak", ".jpg", ".png", ".xls"]
weights = [14, 4, 2, 16, 16, 4, 4, 16, 16, 8]
pdfs = 0
hidden = 0
in_hidden_folder = 0
entries = len(folders) - 1
longest = 0
for folder in folders:
    for j in range(args.files_per_folder):
        extension = rng.choices(extensions, weights)[0]
        is_pdf = extension.lower() == ".pdf"
        dot = is_pdf and rng.random() < 0.02
        name = f"{'.' if dot else ''}f{j:02d}{extension}"
        path = os.path.join(folder, name)
        with open(path, "wb"):
            pass
        entries += 1
        longest = max(longest, len(os.path.relpath(path, args.root)))
        if is_pdf:
            pdfs += 1
            if dot or (rng.random() < 0.03 and hide(path)):
                hidden += 1
            elif folder == hidden_folder:
                in_hidden_folder += 1
if not hidden_folder_ok:
    print("make_tree.py: no extended attributes here, hidden files only by their leading dot")
print(
    f"{args.root}: {entries} entries, {len(folders) - 1} folders, {pdfs} PDF files "
    f"({hidden} hidden, {in_hidden_folder} more in a hidden folder), deepest folder level {max(depth.values())}, "
    f"longest path below the root {longest} characters"
)

#!/usr/bin/env bash
# Trees made to trouble the folder listing, made from the Linux side, where
# Wine's own calls cannot make links or refuse root anything:
#
#   make_hostile_trees.sh ROOT      makes the trees under ROOT, anew
#   make_hostile_trees.sh --unlock ROOT
#                                   gives the unreadable directory its mode
#                                   back, so that the tree can be removed
#   make_hostile_trees.sh --without-dac-override COMMAND...
#                                   runs COMMAND without root's right to read
#                                   every directory whatever its mode
#
# Root reads a directory of mode 000 through CAP_DAC_OVERRIDE and
# CAP_DAC_READ_SEARCH. Under Wine the wineserver only opens a directory; the
# program's own process then reads its entries (fchdir to the directory the
# server handed over, where EACCES becomes ERROR_ACCESS_DENIED). So dropping
# both capabilities from the program, by setpriv, makes it see the mode as any
# user would, while the wineserver and every other program keep running as
# they do. A user other than root needs nothing dropped.
set -euo pipefail

locked_dir() { echo "$1/locked/shut"; }

if [ "${1-}" = --without-dac-override ]; then
  # In a prefix of its own, when asked, with the server outside setpriv.
  source "$(dirname "$0")/../../scripts/wine-env"
  pagelift_private_if_asked "$0" "$@"
  shift
  drop=(--inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search)
  if [ "$(id -u)" -eq 0 ] && setpriv "${drop[@]}" true 2>/dev/null; then
    exec setpriv "${drop[@]}" "$@"
  fi
  exec "$@"
fi

if [ "${1-}" = --unlock ]; then
  locked=$(locked_dir "$2")
  if [ -d "$locked" ]; then chmod 755 "$locked"; fi
  exit 0
fi

root=$1
locked=$(locked_dir "$root")
if [ -d "$locked" ]; then chmod 755 "$locked"; fi
rm -rf "$root"
mkdir -p "$root"
cd "$root"

# level-0001/level-0002/... from level $1 to level $2, names of 10 characters.
levels() { printf 'level-%04d/' $(seq "$1" "$2"); }

# A chain of 390 levels, some 4,300 characters deep, with at-NNNN.pdf at
# level NNNN for the levels below. The kernel takes no path over 4,096 bytes,
# so the files past level 200 are made from inside level 200.
mkdir deep
(cd deep && mkdir -p "$(levels 1 200)" && cd "$(levels 1 200)" && mkdir -p "$(levels 201 390)")
for level in 0 10 40 300 380 390; do
  name=$(printf 'at-%04d.pdf' "$level")
  if [ "$level" -eq 0 ]; then
    touch "deep/$name"
  elif [ "$level" -le 200 ]; then
    touch "deep/$(levels 1 "$level")$name"
  else
    (cd "deep/$(levels 1 200)" && touch "$(levels 201 "$level")$name")
  fi
done

# A directory no one but root may read, between two that anyone may.
mkdir -p locked/shut/inner locked/open
touch locked/a.pdf locked/open/b.pdf locked/shut/secret.pdf locked/shut/inner/deeper.pdf
chmod 000 locked/shut

# A directory that links to itself, and two that link to each other.
mkdir -p cycles/self cycles/pair/a cycles/pair/b
touch cycles/self/x.pdf cycles/pair/a/y.pdf cycles/pair/b/z.pdf
ln -s . cycles/self/me
ln -s ../b cycles/pair/a/tob
ln -s ../a cycles/pair/b/toa

# Names outside the basic plane, which Wine shows as surrogate pairs:
# U+1F4C4 (page facing up) and U+1D11E (G clef), in UTF-8.
page=$'\xf0\x9f\x93\x84'
clef=$'\xf0\x9d\x84\x9e'
mkdir -p "unicode/$clef clef"
touch "unicode/$page report.pdf" "unicode/$clef clef/score $clef.pdf" \
  "unicode/$clef clef/notes $clef.txt"

# 100,000 files in one folder: f000000 to f099999, every fifth a PDF file
# with its extension in one of four cases, the others named so as to almost
# match. The test derives the same names.
mkdir many
(cd many && seq 0 99999 | awk '{
  i = $1
  if (i % 5 == 0) {
    split(".pdf .PDF .Pdf .pDf", pdf, " ")
    ext = pdf[int(i / 5) % 4 + 1]
  } else {
    split(".txt .pdfx .pdf.bak _pdf", other, " ")
    ext = other[i % 5]
  }
  printf "f%06d%s\n", i, ext
}' | xargs touch)

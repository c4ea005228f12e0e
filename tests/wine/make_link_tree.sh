#!/usr/bin/env bash
# A tree with directory links that lead back up and sideways, made from the
# Linux side, where Wine's own link calls do nothing.
set -euo pipefail
root=$1
rm -rf "$root"
mkdir -p "$root/sub"
echo x >"$root/a.pdf"
echo x >"$root/sub/b.pdf"
ln -s .. "$root/sub/up"
ln -s sub "$root/again"

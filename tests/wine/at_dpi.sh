#!/usr/bin/env bash
# Runs a command with the Wine prefix at another display scale: the
# prefix's LogPixels set to DPI for the processes the command starts, and
# PAGELIFT_DPI telling them which it is. `--reset` takes the setting out
# again (the Wine tests' cleanup, which runs even after a run that was
# killed). Every program that starts meanwhile in the prefix starts at that
# scale too: the Wine tests run one at a time.
#   at_dpi.sh DPI COMMAND...
#   at_dpi.sh --reset
set -uo pipefail
source "$(dirname "$0")/../../scripts/wine-env"
key='HKCU\Control Panel\Desktop'

reset() { "$WINE64" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true; }

if [ "${1:-}" = --reset ]; then
  reset
  exit 0
fi
dpi=${1:?usage: at_dpi.sh DPI COMMAND...}
shift
"$WINE64" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  { echo "at_dpi.sh: the prefix's scale cannot be set" >&2; exit 1; }
trap reset EXIT
PAGELIFT_DPI=$dpi "$@"

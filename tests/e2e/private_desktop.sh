#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine in a prefix of its own whose Wine
# user has a private, empty home and Desktop, on an X display of its own:
#
#   private_desktop.sh PROGRAM.exe ARGUMENTS...
#
# The folder picker's top level is the Desktop, so there a test can pick a
# folder without reading the picker's memory (which a 32-bit program that
# qemu emulates does not let it do): any choice lands on what the test put
# there. The prefix, "$WINEPREFIX-private-desktop", is copied once from the
# project's own (made first if need be), which takes seconds where making one
# takes minutes; its user's folders then lead to the private home instead of
# the real one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_session=$here/../../scripts/wine-session
source "$here/../../scripts/wine-env"

program=$1
shift
[ -f "$program" ] || {
  echo "private_desktop.sh: no $program (scripts/test builds it first)" >&2
  exit 1
}

private=$WINEPREFIX-private-desktop
home=$private/home
if [ ! -f "$private/.pagelift-private-desktop" ]; then
  echo "wine: copying the prefix to $private"
  pagelift_wine_prefix
  rm -rf "$private"
  # The server writes the registry into a new file that it renames over the
  # old one, so a copy taken while it runs holds one whole state or the other.
  cp -a "$WINEPREFIX" "$private"
  mkdir -p "$home/Desktop"
  for profile in "$private"/drive_c/users/*; do
    [ -L "$profile/Desktop" ] || continue # Public has folders, not links
    for link in "$profile"/*; do
      if [ -L "$link" ]; then ln -sfn "$home" "$link"; fi
    done
    ln -sfn "$home/Desktop" "$profile/Desktop"
  done
  touch "$private/.pagelift-private-desktop"
fi
# Whatever a run that was stopped left there.
find "$home/Desktop" -mindepth 1 -delete

# A home of its own also for Wine itself, which would otherwise lead the
# user's folders back to the real one when it updates the prefix.
export WINEPREFIX=$private HOME=$home XDG_CONFIG_HOME=$home/.config
exec xvfb-run -a -s "-screen 0 1024x768x24" "$wine_session" "$WINE64" "$program" "$@"

#!/usr/bin/env bash
# Takes the high-contrast flag that high_contrast_test sets out of the
# prefix again, for a run of that test that was killed before it could.
set -uo pipefail
source "$(dirname "$0")/../../scripts/wine-env"
"$WINE64" reg delete 'HKCU\Control Panel\Accessibility\HighContrast' /v Flags /f >/dev/null 2>&1 || true

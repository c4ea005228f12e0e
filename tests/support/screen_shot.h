// The screen capture: a window as the screen shows it, written to a BMP file.
#pragma once

#include <windows.h>

namespace pagelift::testing {

// Writes what the screen shows of the window, frame and title bar included,
// to `file` as a 24-bit BMP. Copied from the screen rather than asked of the
// window: that is what a user sees. (An X capture of Wine's virtual desktop
// misses windows created after the desktop's first paint.)
bool SaveWindowShot(HWND window, const wchar_t* file);

}  // namespace pagelift::testing

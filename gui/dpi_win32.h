// Display scaling, the Win32 side: the scale the system gives the screen and
// each window, and the window metrics at a scale, asked per window where the
// system can say (Windows 10 and later), else the one scale of the whole
// system. The arithmetic is dpi.h's; the form's laying out again at a new
// scale (WM_DPICHANGED) is the form's own (form_scaling_win32.cpp).
#pragma once

#include <windows.h>

namespace pagelift::gui {

// WM_GETDPISCALEDSIZE, which the headers give only to programs that need
// Windows 10: a window about to move to a monitor of another scale is asked
// the size it will take there.
inline constexpr UINT kGetDpiScaledSize = 0x02E4;

// The scale of the primary screen, in pixels per inch.
int SystemDpi();

// The scale of the monitor `window` is on.
int WindowDpi(HWND window);

// The size of a window of these styles whose client area is `client` at
// `dpi`.
SIZE FrameSize(SIZE client, DWORD style, DWORD ex_style, int dpi);

// A system metric (GetSystemMetrics) at `dpi`.
int SystemMetric(int index, int dpi);

// The system's window fonts and metrics at `dpi`.
NONCLIENTMETRICSW NonClientMetrics(int dpi);

// Has the system scale the title bar and frame of a top-level window with
// its monitor where it would not on its own (the first per-monitor mode);
// nothing where it does anyway or cannot. Called at WM_NCCREATE.
void ScaleNonClientArea(HWND window);

}  // namespace pagelift::gui

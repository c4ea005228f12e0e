// Display scaling, the arithmetic: sizes of a 96-DPI design, or of a window
// laid out at one scale, at another; rounded as the system's MulDiv rounds,
// to the nearest pixel, halves away from zero. The Win32 side (reading a
// monitor's scale, laying a form out again when it changes) is dpi_win32.
#pragma once

#include "gui/layout.h"

namespace pagelift::gui {

// The pixels per inch the layouts are designed at.
inline constexpr int kDesignDpi = 96;

// `value` pixels at `from_dpi` as pixels at `to_dpi`.
int Rescaled(int value, int from_dpi, int to_dpi);

// `value` design pixels at `dpi`.
inline int Scaled(int value, int dpi) {
  return Rescaled(value, kDesignDpi, dpi);
}

// A layout font at `dpi`: its height scaled; the system's status-bar font
// as it is (the system gives that one at each DPI).
Font ScaledFont(Font font, int dpi);

}  // namespace pagelift::gui

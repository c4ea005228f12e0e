// Sizes of a 96-DPI design at another display scale, rounded as the
// system's MulDiv rounds: to the nearest pixel, halves away from zero.
#pragma once

#include "gui/layout.h"

namespace pagelift::gui {

// The pixels per inch the layouts are designed at.
inline constexpr int kDesignDpi = 96;

// `value` design pixels at `dpi`.
int Scaled(int value, int dpi);

// A layout font at `dpi`: its height scaled; the system's status-bar font
// as it is (the system gives that one at each DPI).
Font ScaledFont(Font font, int dpi);

}  // namespace pagelift::gui

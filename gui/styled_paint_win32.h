// What every kind's paint draws with, in the active style or the system's
// look: the form's background, the style's edges, frames and fills, and
// the colours the system's controls draw their text in. Each kind's own
// paint is in its class's file.
// Edges, insets and offsets are the design's pixels scaled to the `dpi` of
// the form that is painted.
#pragma once

#include <windows.h>

#include "gui/layout.h"

namespace pagelift::gui {

// The background of `form`, and of every control of it but the containers,
// which take the style's panel colour.
COLORREF FormColour(const FormLayout& form);

// The style's edge of `r`: its top and left in one colour, its bottom and
// right in the other, light over dark when raised.
void DrawStyledEdge(HDC dc, RECT r, bool lowered, int dpi);

// A frame `width` pixels wide just inside `r`.
void FrameBands(HDC dc, const RECT& r, int width, COLORREF colour);

// The whole client area of `window` in `colour`.
void FillBackground(HWND window, HDC dc, COLORREF colour);

// Sets the colours a system label or button (of design `control`, if ours)
// draws its text in on `back`; returns the brush of its background.
HBRUSH ColourChild(HDC dc, const ControlLayout* control, COLORREF back);

}  // namespace pagelift::gui

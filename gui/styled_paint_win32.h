// Every paint of ours, in the active style or the system's look: the
// backgrounds and edges, panels and group boxes, buttons, the progress bar,
// text panels, images, labels, and the colours the system's controls draw
// their text in.
// Edges, insets and offsets are the design's pixels scaled to the `dpi` of
// the form that is painted.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gui/layout.h"
#include "gui/png_picture_win32.h"

namespace pagelift::gui {

// The window property that marks a styled button as under the mouse.
inline constexpr wchar_t kHotProperty[] = L"PageliftHot";

// The background of `form`, and of every control of it but the containers,
// which take the style's panel colour.
COLORREF FormColour(const FormLayout& form);

// The style's edge of `r`: its top and left in one colour, its bottom and
// right in the other, light over dark when raised.
void DrawStyledEdge(HDC dc, RECT r, bool lowered, int dpi);

// The whole client area of `window` in `colour`.
void FillBackground(HWND window, HDC dc, COLORREF colour);

// A panel on `back`, with its outer bevel.
void PaintPanel(HWND panel, HDC dc, COLORREF back, Bevel bevel, int dpi);

// A group box: its frame, and its caption in `font` on the parent's colour.
void PaintGroupBox(HWND box, HDC dc, const std::u16string& caption, HFONT font,
                   COLORREF parent_back, int dpi);

// A styled progress bar: a lowered well and the done part in the accent.
void PaintProgress(HWND bar, HDC dc, int dpi);

// A styled button, normal, hot, pressed, focused or disabled.
void DrawButton(const DRAWITEMSTRUCT& item, int dpi);

// A text panel of a styled status bar, inside its lowered edge.
void DrawTextPanel(const DRAWITEMSTRUCT& item, const std::u16string& text, int dpi);

// An image control: its picture, at its size scaled to `dpi`, on the
// parent's colour.
void DrawImage(const DRAWITEMSTRUCT& item, const PngPicture& picture, COLORREF back, int dpi);

// The colour a label's text is drawn in: its layout's, or the style's text
// colour; in high contrast the system's text colour, a link's the system's
// colour for links.
COLORREF LabelColour(const ControlLayout& label);

// A label's lines in its font (selected into `dc`) and `text` colour on
// `back`, `inset` pixels inside its client area, and a link's focus ring
// around them.
void PaintLabel(HDC dc, const RECT& client, const std::vector<std::u16string>& lines, COLORREF text,
                COLORREF back, int inset, bool focused, int dpi);

// Sets the colours a system label or button (of design `control`, if ours)
// draws its text in on `back`; returns the brush of its background.
HBRUSH ColourChild(HDC dc, const ControlLayout* control, COLORREF back);

}  // namespace pagelift::gui

// What every kind's paint draws with, in the active style or the system's
// look: edges, frames, backgrounds, and the colours of the system's labels
// and buttons.
#include "gui/styled_paint_win32.h"

#include "gui/dpi.h"
#include "gui/style_manager_win32.h"
#include "win/handles.h"

namespace pagelift::gui {

COLORREF FormColour(const FormLayout& form) {
  return TStyleManager::ResolveColour(form.colour, GetSysColor(COLOR_BTNFACE));
}

namespace {

void FillBand(HDC dc, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
  const RECT band{left, top, right, bottom};
  FillRect(dc, &band, TStyleManager::Brush(colour));
}

}  // namespace

void FrameBands(HDC dc, const RECT& r, int width, COLORREF colour) {
  FillBand(dc, r.left, r.top, r.right, r.top + width, colour);
  FillBand(dc, r.left, r.bottom - width, r.right, r.bottom, colour);
  FillBand(dc, r.left, r.top, r.left + width, r.bottom, colour);
  FillBand(dc, r.right - width, r.top, r.right, r.bottom, colour);
}

// The bottom-left corner goes with the top and left, the top-right one with
// the bottom and right.
void DrawStyledEdge(HDC dc, RECT r, bool lowered, int dpi) {
  const COLORREF dark = TStyleManager::Colour(ColourRole::EdgeDark);
  const COLORREF light = TStyleManager::Colour(ColourRole::EdgeLight);
  const COLORREF top_left = lowered ? dark : light;
  const COLORREF bottom_right = lowered ? light : dark;
  const int w = Scaled(1, dpi);
  FillBand(dc, r.left, r.top, r.right - w, r.top + w, top_left);
  FillBand(dc, r.left, r.top, r.left + w, r.bottom, top_left);
  FillBand(dc, r.right - w, r.top, r.right, r.bottom, bottom_right);
  FillBand(dc, r.left + w, r.bottom - w, r.right, r.bottom, bottom_right);
}

void FillBackground(HWND window, HDC dc, COLORREF colour) {
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, TStyleManager::Brush(colour));
}

HBRUSH ColourChild(HDC dc, const ControlLayout* control, COLORREF back) {
  const COLORREF text = TStyleManager::Colour(ColourRole::Text);
  SetTextColor(dc, control ? TStyleManager::ResolveColour(control->colour, text) : text);
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, back);
  return TStyleManager::Brush(back);
}

}  // namespace pagelift::gui

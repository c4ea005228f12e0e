// A panel's paint: its background and its outer bevel.
#include "gui/panel_win32.h"

#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"

namespace pagelift::gui {
namespace {

// Fills the client area with the panel's own background, then draws the outer bevel over it, as a
// styled edge when a style is active and as the system's edge otherwise.
void PaintPanel(HWND panel, HDC dc, COLORREF back, Bevel bevel, int dpi) {
  RECT r;
  GetClientRect(panel, &r);
  FillRect(dc, &r, TStyleManager::Brush(back));
  // A design that gives no bevel is raised by default, so only an explicit none stops here.
  if (bevel == Bevel::None) return;
  if (TStyleManager::Active()) {
    DrawStyledEdge(dc, r, bevel == Bevel::Lowered, dpi);
  } else {
    DrawEdge(dc, &r, bevel == Bevel::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT);
  }
}

}  // namespace

void TPanel::Paint(HDC dc) {
  PaintPanel(Window(), dc, Host().BackgroundOf(Window()), Design().bevel_outer, Host().Dpi());
}

}  // namespace pagelift::gui

// A button: owner-drawn with a style, hot while the mouse is over it.
#include "gui/button_win32.h"

#include <commctrl.h>

#include "base/wide_text.h"
#include "gui/dpi.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"

namespace pagelift::gui {
namespace {

// A disabled button is neither hot nor pressed nor focused, whatever the
// mouse does, and its caption is in the disabled text colour.
void DrawButton(const DRAWITEMSTRUCT& item, bool under_mouse, int dpi) {
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool pressed = !disabled && (item.itemState & ODS_SELECTED) != 0;
  const bool focused = !disabled && (item.itemState & ODS_FOCUS) != 0;
  const bool hot = !disabled && under_mouse;
  // Pressed is tested before hot, since a button held down normally has the mouse over it too; a
  // disabled one has both false and gets the plain face.
  const COLORREF face = pressed ? TStyleManager::Colour(ColourRole::Pressed)
                        : hot   ? TStyleManager::Colour(ColourRole::Hot)
                                : TStyleManager::Colour(ColourRole::Face);
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, TStyleManager::Brush(face));
  DrawStyledEdge(item.hDC, r, pressed, dpi);
  const int line = Scaled(1, dpi);
  if (focused) {
    RECT ring = r;
    InflateRect(&ring, -line, -line);
    FrameBands(item.hDC, ring, line, TStyleManager::Colour(ColourRole::FocusRing));
  }
  const std::u16string caption = WindowText(item.hwndItem);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC,
               TStyleManager::Colour(disabled ? ColourRole::DisabledText : ColourRole::ButtonText));
  // Only the caption moves, as the face, edge and ring are already drawn: with line at 2, the text
  // alone shifts 2 right and 2 down.
  if (pressed) OffsetRect(&r, line, line);
  DrawTextW(item.hDC, Wide(caption), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

TControl::WindowClass TButton::ClassOfWindow() const {
  // Settled once, as MakeWindow creates the window: with BS_OWNERDRAW the system asks for each
  // drawing, which DrawItem answers.
  const DWORD drawn = TStyleManager::Active() ? BS_OWNERDRAW : BS_PUSHBUTTON;
  return {WC_BUTTONW, drawn};
}

bool TButton::Answer(UINT message, WPARAM, LPARAM, LRESULT&) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        // WM_MOUSELEAVE comes only on request and once per request, so each entry of the mouse
        // asks anew; hot_ keeps further moves from asking or repainting again.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window(), 0};
        TrackMouseEvent(&track);
        InvalidateRect(Window(), nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      hot_ = false;
      InvalidateRect(Window(), nullptr, FALSE);
      break;
    default:
      break;
  }
  // Even a message noted above goes on to the system's class, which needs it for its own tracking.
  return false;
}

void TButton::EnabledChanged() {
  // No repaint is needed here, because SetEnabled invalidates the window right after this hook.
  hot_ = false;
}

void TButton::DrawItem(const DRAWITEMSTRUCT& item) {
  DrawButton(item, hot_, Host().Dpi());
}

}  // namespace pagelift::gui

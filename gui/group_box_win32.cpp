// A group box's paint: its frame, broken by its caption.
#include "gui/group_box_win32.h"

#include "base/wide_text.h"
#include "gui/dpi.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"
#include "win/handles.h"

namespace pagelift::gui {
namespace {

void PaintGroupBox(HWND box, HDC dc, const std::u16string& caption, HFONT font,
                   COLORREF parent_back, int dpi) {
  RECT r;
  GetClientRect(box, &r);
  FillRect(dc, &r, TStyleManager::Brush(parent_back));
  const SelectedObject selected(dc, font);
  SIZE text{};
  GetTextExtentPoint32W(dc, Wide(caption), static_cast<int>(caption.size()), &text);
  RECT frame = r;
  frame.top += text.cy / 2;
  if (TStyleManager::Active()) {
    DrawStyledEdge(dc, frame, true, dpi);
  } else {
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  }
  // The caption breaks the frame's top line, with a little room either side.
  const int gap = Scaled(8, dpi);
  RECT label{gap, 0, gap + text.cx + Scaled(4, dpi), text.cy};
  FillRect(dc, &label, TStyleManager::Brush(parent_back));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TStyleManager::Colour(ColourRole::Text));
  TextOutW(dc, Scaled(10, dpi), 0, Wide(caption), static_cast<int>(caption.size()));
}

}  // namespace

void TGroupBox::Paint(HDC dc) {
  PaintGroupBox(Window(), dc, Caption(), Font(), Host().BackgroundOf(GetParent(Window())),
                Host().Dpi());
}

}  // namespace pagelift::gui

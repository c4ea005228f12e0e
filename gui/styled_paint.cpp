// Every paint of ours, in the active style or the system's look.
#include "gui/styled_paint.h"

#include <commctrl.h>

#include <algorithm>

#include "base/wide_text.h"
#include "gui/controls.h"
#include "gui/style_manager.h"
#include "win/handles.h"

namespace pagelift::gui {

// Panels and group boxes take the style's "panel" colour. A null control and every other kind
// resolve the form's own colour, with the system's button face passed beside it.
COLORREF BackgroundColour(const ControlLayout* control, const FormLayout& form) {
  if (control && (control->kind == ControlKind::Panel || control->kind == ControlKind::GroupBox)) {
    return TStyleManager::Colour("panel", COLOR_BTNFACE);
  }
  return TStyleManager::ResolveColour(form.colour, GetSysColor(COLOR_BTNFACE));
}

// LineTo leaves out its end point, so the first pen stops one pixel short of the top-right corner.
// The second goes on from that same position, draws that corner and stops short of the bottom-left
// one, which the first has drawn. Without a MoveToEx between them, the order of the two passes
// matters.
void DrawStyledEdge(HDC dc, RECT r, bool lowered) {
  const COLORREF dark = TStyleManager::Colour("edge-dark", COLOR_3DSHADOW);
  const COLORREF light = TStyleManager::Colour("edge-light", COLOR_3DHIGHLIGHT);
  const GdiObject<HPEN> top_left(CreatePen(PS_SOLID, 1, lowered ? dark : light));
  const GdiObject<HPEN> bottom_right(CreatePen(PS_SOLID, 1, lowered ? light : dark));
  {
    const SelectedObject pen(dc, top_left.get());
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
  }
  const SelectedObject pen(dc, bottom_right.get());
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
}

void FillBackground(HWND window, HDC dc, COLORREF colour) {
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, TStyleManager::Brush(colour));
}

void PaintPanel(HWND panel, HDC dc, COLORREF back, Bevel bevel) {
  RECT r;
  GetClientRect(panel, &r);
  FillRect(dc, &r, TStyleManager::Brush(back));
  if (bevel == Bevel::None) return;
  if (TStyleManager::Active()) {
    DrawStyledEdge(dc, r, bevel == Bevel::Lowered);
  } else {
    // With no style active the system draws a thin outer edge of its own instead.
    DrawEdge(dc, &r, bevel == Bevel::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT);
  }
}

void PaintGroupBox(HWND box, HDC dc, const std::u16string& caption, HFONT font,
                   COLORREF parent_back) {
  RECT r;
  GetClientRect(box, &r);
  // The parent's colour fills the box first, so that only the frame and caption stand out from
  // what lies around it.
  FillRect(dc, &r, TStyleManager::Brush(parent_back));
  const SelectedObject selected(dc, font);
  SIZE text{};
  GetTextExtentPoint32W(dc, Wide(caption), static_cast<int>(caption.size()), &text);
  RECT frame = r;
  // The frame's top runs through the middle of the caption: a caption 16 pixels high lowers it by
  // 8.
  frame.top += text.cy / 2;
  if (TStyleManager::Active()) {
    DrawStyledEdge(dc, frame, true);
  } else {
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  }
  // Covers the frame's top line behind the caption, so this must come after the edge. Text
  // starting at 10 has two pixels clear on either side: 50 pixels of text clear 8 to 62.
  RECT label{8, 0, 8 + text.cx + 4, text.cy};
  FillRect(dc, &label, TStyleManager::Brush(parent_back));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TStyleManager::Colour("text", COLOR_WINDOWTEXT));
  TextOutW(dc, 10, 0, Wide(caption), static_cast<int>(caption.size()));
}

void PaintProgress(HWND bar, HDC dc) {
  RECT r;
  GetClientRect(bar, &r);
  FillRect(dc, &r, TStyleManager::Brush(TStyleManager::Colour("face", COLOR_BTNFACE)));
  DrawStyledEdge(dc, r, true);
  const auto min = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
  // PBM_GETRANGE returns the low limit for TRUE and the high one for FALSE.
  const auto max = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  const auto position = static_cast<long long>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  // An empty range leaves the trough bare and never reaches the division by max - min below.
  if (max <= min || position <= min) return;
  RECT done = r;
  // Two pixels in from each side keep the fill clear of the one-pixel edge.
  InflateRect(&done, -2, -2);
  const long long span = done.right - done.left;
  // A span of 200 pixels at position 50 of 0 to 100 fills 100. A position beyond max counts as
  // max, so the fill cannot leave the trough, and long long keeps the product from overflowing.
  done.right = done.left + static_cast<LONG>(span * (std::min(position, max) - min) / (max - min));
  FillRect(dc, &done, TStyleManager::Brush(TStyleManager::Colour("accent", COLOR_HIGHLIGHT)));
}

void DrawButton(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  // The property's presence alone marks the button as hot. A button both pressed and hot shows the
  // pressed face.
  const bool hot = GetPropW(item.hwndItem, kHotProperty) != nullptr;
  const COLORREF face = pressed ? TStyleManager::Colour("pressed", COLOR_3DSHADOW)
                        : hot   ? TStyleManager::Colour("hot", COLOR_3DLIGHT)
                                : TStyleManager::Colour("face", COLOR_BTNFACE);
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, TStyleManager::Brush(face));
  DrawStyledEdge(item.hDC, r, pressed);
  if (focused) {
    RECT ring = r;
    // One pixel in, the focus ring lies inside the edge rather than over it.
    InflateRect(&ring, -1, -1);
    FrameRect(item.hDC, &ring,
              TStyleManager::Brush(TStyleManager::Colour("accent", COLOR_HIGHLIGHT)));
  }
  const std::u16string caption = WindowText(item.hwndItem);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TStyleManager::Colour("text", COLOR_BTNTEXT));
  // Shifted only after the face and edge are drawn, so the caption alone moves when the button
  // goes down.
  if (pressed) OffsetRect(&r, 1, 1);
  DrawTextW(item.hDC, Wide(caption), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawTextPanel(const DRAWITEMSTRUCT& item, const std::u16string& text) {
  RECT r = item.rcItem;
  // The outermost pixel on each side is left unpainted here.
  InflateRect(&r, -1, -1);
  FillRect(item.hDC, &r, TStyleManager::Brush(TStyleManager::Colour("panel", COLOR_BTNFACE)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TStyleManager::Colour("text", COLOR_BTNTEXT));
  // Moved after the fill, so the text starts three pixels from the item's left while the
  // background still reaches one.
  r.left += 2;
  DrawTextW(item.hDC, Wide(text), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void DrawImage(const DRAWITEMSTRUCT& item, const PngPicture& picture, COLORREF back) {
  FillRect(item.hDC, &item.rcItem, TStyleManager::Brush(back));
  picture.Draw(item.hDC, 0, 0);
}

// The background colour set on the device context and the brush returned are the same colour, so
// the text and the area around it match. A control's own colour is resolved against the style's
// text colour, which a null control takes as it is.
HBRUSH ColourChild(HDC dc, const ControlLayout* control, COLORREF back) {
  const COLORREF text = TStyleManager::Colour("text", COLOR_WINDOWTEXT);
  SetTextColor(dc, control ? TStyleManager::ResolveColour(control->colour, text) : text);
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, back);
  return TStyleManager::Brush(back);
}

}  // namespace pagelift::gui

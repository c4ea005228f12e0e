// Every paint of ours, in the active style or the system's look.
#include "gui/styled_paint_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "base/wide_text.h"
#include "gui/arrangement.h"
#include "gui/controls_win32.h"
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

// A frame `width` pixels wide just inside `r`.
void FrameBands(HDC dc, const RECT& r, int width, COLORREF colour) {
  FillBand(dc, r.left, r.top, r.right, r.top + width, colour);
  FillBand(dc, r.left, r.bottom - width, r.right, r.bottom, colour);
  FillBand(dc, r.left, r.top, r.left + width, r.bottom, colour);
  FillBand(dc, r.right - width, r.top, r.right, r.bottom, colour);
}

}  // namespace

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

void PaintPanel(HWND panel, HDC dc, COLORREF back, Bevel bevel, int dpi) {
  RECT r;
  GetClientRect(panel, &r);
  FillRect(dc, &r, TStyleManager::Brush(back));
  if (bevel == Bevel::None) return;
  if (TStyleManager::Active()) {
    DrawStyledEdge(dc, r, bevel == Bevel::Lowered, dpi);
  } else {
    DrawEdge(dc, &r, bevel == Bevel::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT);
  }
}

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

void PaintProgress(HWND bar, HDC dc, int dpi) {
  RECT r;
  GetClientRect(bar, &r);
  FillRect(dc, &r, TStyleManager::Brush(TStyleManager::Colour(ColourRole::Face)));
  DrawStyledEdge(dc, r, true, dpi);
  const auto min = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
  const auto max = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  const auto position = static_cast<long long>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  if (max <= min || position <= min) return;
  RECT done = r;
  InflateRect(&done, -Scaled(2, dpi), -Scaled(2, dpi));
  const long long span = done.right - done.left;
  done.right = done.left + static_cast<LONG>(span * (std::min(position, max) - min) / (max - min));
  FillRect(dc, &done, TStyleManager::Brush(TStyleManager::Colour(ColourRole::Accent)));
}

// A disabled button is neither hot nor pressed nor focused, whatever the
// mouse does, and its caption is in the disabled text colour.
void DrawButton(const DRAWITEMSTRUCT& item, int dpi) {
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool pressed = !disabled && (item.itemState & ODS_SELECTED) != 0;
  const bool focused = !disabled && (item.itemState & ODS_FOCUS) != 0;
  const bool hot = !disabled && GetPropW(item.hwndItem, kHotProperty) != nullptr;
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
  if (pressed) OffsetRect(&r, line, line);
  DrawTextW(item.hDC, Wide(caption), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawTextPanel(const DRAWITEMSTRUCT& item, const std::u16string& text, int dpi) {
  RECT r = item.rcItem;
  const int line = Scaled(1, dpi);
  InflateRect(&r, -line, -line);
  FillRect(item.hDC, &r, TStyleManager::Brush(TStyleManager::Colour(ColourRole::Panel)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TStyleManager::Colour(ColourRole::Text));
  r.left += Scaled(2, dpi);
  DrawTextW(item.hDC, Wide(text), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void DrawImage(const DRAWITEMSTRUCT& item, const PngPicture& picture, COLORREF back, int dpi) {
  FillRect(item.hDC, &item.rcItem, TStyleManager::Brush(back));
  picture.Draw(item.hDC, 0, 0, Scaled(picture.Width(), dpi), Scaled(picture.Height(), dpi));
}

COLORREF LabelColour(const ControlLayout& label) {
  if (TStyleManager::HighContrast() && IsLink(label))
    return TStyleManager::Colour(ColourRole::Link);
  return TStyleManager::ResolveColour(label.colour, TStyleManager::Colour(ColourRole::Text));
}

// Each line is drawn as it was measured, from the pen's start, one line's
// height below the one before; the system clips what the label's window
// would not hold.
void PaintLabel(HDC dc, const RECT& client, const std::vector<std::u16string>& lines, COLORREF text,
                COLORREF back, int inset, bool focused, int dpi) {
  FillRect(dc, &client, TStyleManager::Brush(back));
  if (focused)
    FrameBands(dc, client, Scaled(1, dpi), TStyleManager::Colour(ColourRole::LinkFocusRing));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  int y = client.top + inset;
  for (const std::u16string& line : lines) {
    TextOutW(dc, client.left + inset, y, Wide(line), static_cast<int>(line.size()));
    y += metrics.tmHeight;
  }
}

HBRUSH ColourChild(HDC dc, const ControlLayout* control, COLORREF back) {
  const COLORREF text = TStyleManager::Colour(ColourRole::Text);
  SetTextColor(dc, control ? TStyleManager::ResolveColour(control->colour, text) : text);
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, back);
  return TStyleManager::Brush(back);
}

}  // namespace pagelift::gui

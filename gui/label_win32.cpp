// A label: its lines broken and drawn as measured, its size fitted to its
// text, and a link's keys, focus ring and click.
#include "gui/label_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/wide_text.h"
#include "gui/dpi.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"
#include "gui/text_lines.h"
#include "gui/text_width_win32.h"
#include "win/handles.h"

namespace pagelift::gui {
namespace {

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

}  // namespace

bool TLabel::IsLink() const {
  return gui::IsLink(Design());
}

int TLabel::Inset() const {
  return IsLink() ? Scaled(2, Host().Dpi()) : 0;
}

void TLabel::BreakText(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  const int inset = Inset();
  std::optional<int> width;
  if (Design().word_wrap) width = std::max<int>(client.right - 2 * inset, 0);
  lines_ =
      BreakLines(Caption(), width, [dc](std::u16string_view text) { return DrawnWidth(dc, text); });
  broken_at_ = width.value_or(-1);
}

// The layout's sizes are those of the fonts it was made with; a font that
// sets the text wider (Wine's Tahoma) needs more room, and a wrapping label
// more lines, than the design gives. A font scaled up sets its lines taller
// than the design's height scaled, by a pixel or so.
void TLabel::FitToText() {
  const ControlLayout& design = Design();
  const int inset = Inset();
  int text_width = 0;
  int line_height = 0;
  {
    const WindowDc dc(Handle());
    const SelectedObject font(dc.get(), Font());
    BreakText(dc.get());
    for (const std::u16string& line : lines_) {
      text_width = std::max(text_width, DrawnWidth(dc.get(), line));
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    line_height = metrics.tmHeight;
  }
  const int needed_width = text_width + 2 * inset;
  const int needed_height = static_cast<int>(lines_.size()) * line_height + 2 * inset;
  const RECT now = Bounds();
  const Rect scaled = ScaledBounds(design, Host().Dpi());
  int width = now.right - now.left;
  int height = needed_height;
  if (!design.auto_size) height = std::max<int>(height, scaled.bottom - scaled.top);
  if (!design.word_wrap) {
    width =
        design.auto_size ? needed_width : std::max<int>(needed_width, scaled.right - scaled.left);
  }
  if (width == now.right - now.left && height == now.bottom - now.top) return;
  SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The static's own style says what kind of text it holds; its paint is ours.
TControl::WindowClass TLabel::ClassOfWindow() const {
  const DWORD wrap = Design().word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  return {WC_STATICW, SS_NOTIFY | SS_NOPREFIX | wrap};
}

bool TLabel::Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      space_pressed_ = false;
      InvalidateRect(Window(), nullptr, FALSE);
      return false;
    // A link clicks itself as a button does: Enter as it goes down, Space as
    // it comes up again, each pressed on the link itself.
    case WM_KEYDOWN: {
      if (!IsLink()) return false;
      const bool repeated = (lParam & (1 << 30)) != 0;
      if (wParam == VK_RETURN) {
        if (!repeated) Click();
      } else if (wParam == VK_SPACE) {
        space_pressed_ = true;
      } else {
        return false;
      }
      result = 0;
      return true;
    }
    case WM_KEYUP:
      if (!IsLink() || wParam != VK_SPACE) return false;
      if (std::exchange(space_pressed_, false)) Click();
      result = 0;
      return true;
    default:
      return PaintWhole(message, result);
  }
}

void TLabel::Paint(HDC dc) {
  RECT client{};
  GetClientRect(Window(), &client);
  const SelectedObject font(dc, Font());
  const int inset = Inset();
  if (Design().word_wrap && broken_at_ != std::max<int>(client.right - 2 * inset, 0)) {
    BreakText(dc);
  }
  const bool focused = IsLink() && GetFocus() == Window();
  PaintLabel(dc, client, lines_, LabelColour(Design()), Host().BackgroundOf(GetParent(Window())),
             inset, focused, Host().Dpi());
}

void TLabel::Click() {
  SendMessageW(GetParent(Window()), WM_COMMAND,
               MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID(Window())), STN_CLICKED),
               reinterpret_cast<LPARAM>(Window()));
}

}  // namespace pagelift::gui

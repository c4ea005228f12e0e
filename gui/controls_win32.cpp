// The controls of a form: their captions, bounds, parents and whether they
// are enabled, the lines of labels and the auto-size of labels and images,
// and the progress bar's range and position.
#include "gui/controls_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/wide_text.h"
#include "gui/arrangement.h"
#include "gui/dpi.h"
#include "gui/form_win32.h"
#include "gui/text_lines.h"
#include "gui/text_width_win32.h"
#include "win/handles.h"

namespace pagelift::gui {

std::u16string WindowText(HWND window) {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int n = GetWindowTextW(window, Wide(text.data()), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

HWND TControl::Handle() const {
  if (!handle_) owner_.MakeControlWindows();
  return handle_;
}

std::u16string TControl::Caption() const {
  return handle_ ? WindowText(handle_) : caption_;
}

// A caption set before the window is made is the window's text once it is.
void TControl::SetCaption(const std::u16string& caption) {
  if (!handle_) {
    caption_ = caption;
    return;
  }
  SetWindowTextW(handle_, Wide(caption));
  CaptionChanged();
  InvalidateRect(handle_, nullptr, TRUE);
}

RECT TControl::Bounds() const {
  RECT r;
  GetWindowRect(Handle(), &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  MoveWindow(Handle(), left, top, width, height, TRUE);
}

void TControl::SetParent(TControl& parent) {
  const RECT r = Bounds();
  ::SetParent(Handle(), parent.Handle());
  SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool TControl::Enabled() const {
  return IsWindowEnabled(Handle()) != FALSE;
}

void TControl::SetEnabled(bool enabled) {
  HWND window = Handle();
  if (enabled == Enabled()) return;
  if (!enabled) {
    HWND focus = GetFocus();
    if (focus == window || IsChild(window, focus)) owner_.MoveFocusFrom(window);
  }
  EnableWindow(window, enabled ? TRUE : FALSE);
  EnabledChanged();
  InvalidateRect(window, nullptr, TRUE);
}

bool TLabel::IsLink() const {
  return gui::IsLink(Design());
}

int TLabel::Inset() const {
  return IsLink() ? Scaled(2, Owner().Dpi()) : 0;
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
  const Rect scaled = ScaledBounds(design, Owner().Dpi());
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

void TImage::FitToContent() {
  const int dpi = Owner().Dpi();
  if (!Design().auto_size || picture_.Empty()) return;
  SetWindowPos(Handle(), nullptr, 0, 0, Scaled(picture_.Width(), dpi),
               Scaled(picture_.Height(), dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TProgressBar::Max() const {
  return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0));
}
void TProgressBar::SetMax(int max) {
  const int min = static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, TRUE, 0));
  SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min), max);
}
int TProgressBar::Position() const {
  return static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}
void TProgressBar::SetPosition(int position) {
  SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
void TProgressBar::SetTop(int top) {
  const RECT r = Bounds();
  SetBounds(r.left, top, r.right - r.left, r.bottom - r.top);
}
void TProgressBar::SetLeft(int left) {
  const RECT r = Bounds();
  SetBounds(left, r.top, r.right - r.left, r.bottom - r.top);
}
void TProgressBar::SetWidth(int width) {
  const RECT r = Bounds();
  SetBounds(r.left, r.top, width, r.bottom - r.top);
}
void TProgressBar::SetHeight(int height) {
  const RECT r = Bounds();
  SetBounds(r.left, r.top, r.right - r.left, height);
}

}  // namespace pagelift::gui

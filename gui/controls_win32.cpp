// The controls of a form: their captions, bounds and parents, the auto-size
// of labels and images, and the progress bar's range and position.
#include "gui/controls_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "base/wide_text.h"
#include "gui/arrangement.h"
#include "gui/display_scale.h"
#include "gui/form_win32.h"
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

// The layout's sizes are those of the fonts it was made with; a font that
// sets the text wider (Wine's Tahoma) needs more lines, and a wrapping
// label cut at its design height would lose its last ones. A font scaled up
// sets its lines taller than the design's height scaled, by a pixel or so.
void TLabel::FitToText() {
  const ControlLayout& design = Design();
  const std::u16string text = Caption();
  RECT r{0, 0, 0, 0};
  if (design.word_wrap) {
    GetClientRect(Handle(), &r);
    r.bottom = 0;
  }
  {
    const WindowDc dc(Handle());
    const SelectedObject font(dc.get(), Font());
    DrawTextW(dc.get(), Wide(text), -1, &r,
              DT_CALCRECT | DT_NOPREFIX | (design.word_wrap ? DT_WORDBREAK : DT_SINGLELINE));
  }
  const RECT now = Bounds();
  const Rect scaled = ScaledBounds(design, Owner().Dpi());
  // Its width, and its height at least.
  const bool kept = !design.auto_size || design.word_wrap;
  const int width = kept ? now.right - now.left : r.right;
  const int height = kept ? std::max<int>(r.bottom, scaled.bottom - scaled.top) : r.bottom;
  if (kept && width == now.right - now.left && height == now.bottom - now.top) return;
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

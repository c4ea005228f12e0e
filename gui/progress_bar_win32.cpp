// A progress bar: its range and position, and with a style its paint.
#include "gui/progress_bar_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "gui/dpi.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"

namespace pagelift::gui {
namespace {

// Wraps the system's progress control, which holds the range and position itself; the methods read
// and write them by messages, so no copy can go stale. While a style is active, Answer hands the
// messages to PaintWhole, and the painting here asks the control for the same values.
void PaintProgress(HWND bar, HDC dc, int dpi) {
  RECT r;
  GetClientRect(bar, &r);
  FillRect(dc, &r, TStyleManager::Brush(TStyleManager::Colour(ColourRole::Face)));
  DrawStyledEdge(dc, r, true, dpi);
  const auto min = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
  const auto max = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  const auto position = static_cast<long long>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  // An empty range would divide by zero below, and a position at the minimum has nothing to fill.
  if (max <= min || position <= min) return;
  RECT done = r;
  InflateRect(&done, -Scaled(2, dpi), -Scaled(2, dpi));
  const long long span = done.right - done.left;
  // The product is taken in 64 bits, before the division. With a range of 0 to 200, position 50
  // and 96 pixels inside the edge, 96 * 50 / 200 fills 24.
  done.right = done.left + static_cast<LONG>(span * (std::min(position, max) - min) / (max - min));
  FillRect(dc, &done, TStyleManager::Brush(TStyleManager::Colour(ColourRole::Accent)));
}

}  // namespace

int TProgressBar::Max() const {
  return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0));
}

void TProgressBar::SetMax(int max) {
  // The message sets both ends, so the lower one is read back to keep it.
  const int min = static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, TRUE, 0));
  SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min), max);
}

int TProgressBar::Position() const {
  return static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}

void TProgressBar::SetPosition(int position) {
  SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

TControl::WindowClass TProgressBar::ClassOfWindow() const {
  return {PROGRESS_CLASSW};
}

void TProgressBar::SetUpWindow() {
  // The range goes first, since the control clamps a position to the range it has.
  SendMessageW(Window(), PBM_SETRANGE32, static_cast<WPARAM>(Design().min), Design().max);
  SetPosition(Design().position);
}

bool TProgressBar::Answer(UINT message, WPARAM, LPARAM, LRESULT& result) {
  return TStyleManager::Active() && PaintWhole(message, result);
}

void TProgressBar::Paint(HDC dc) {
  PaintProgress(Window(), dc, Host().Dpi());
}

}  // namespace pagelift::gui

// The binding of our windows to their objects, as a window property that
// only we set, so that a window of anyone else's is never taken for ours.
#include "gui/bound_window_win32.h"

namespace pagelift::gui {
namespace {

constexpr wchar_t kObjectProperty[] = L"PageliftObject";

}  // namespace

TBoundWindow* TBoundWindow::Of(HWND window) {
  return static_cast<TBoundWindow*>(GetPropW(window, kObjectProperty));
}

TBoundWindow* TBoundWindow::AtMessage(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* bound =
        static_cast<TBoundWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (bound) bound->BindTo(window);
    return bound;
  }
  return Of(window);
}

void TBoundWindow::BindTo(HWND window) {
  SetPropW(window, kObjectProperty, this);
}

void TBoundWindow::Unbind(HWND window) {
  RemovePropW(window, kObjectProperty);
}

}  // namespace pagelift::gui

// The binding of our windows to their objects, kept in the process: only
// our windows are ever bound, so that a window of anyone else's is never
// taken for ours.
#include "gui/bound_window_win32.h"

#include <mutex>
#include <unordered_map>

namespace pagelift::gui {
namespace {

// Every message of every control looks its window up: not as a window
// property, which is the window manager's to read (under Wine a round to
// its server each time), but here.
struct Bindings {
  std::mutex lock;
  std::unordered_map<HWND, TBoundWindow*> objects;
};

Bindings& TheBindings() {
  static Bindings bindings;
  return bindings;
}

}  // namespace

TBoundWindow* TBoundWindow::Of(HWND window) {
  Bindings& bindings = TheBindings();
  const std::lock_guard<std::mutex> held(bindings.lock);
  const auto found = bindings.objects.find(window);
  return found == bindings.objects.end() ? nullptr : found->second;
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
  Bindings& bindings = TheBindings();
  const std::lock_guard<std::mutex> held(bindings.lock);
  bindings.objects[window] = this;
}

void TBoundWindow::Unbind(HWND window) {
  Bindings& bindings = TheBindings();
  const std::lock_guard<std::mutex> held(bindings.lock);
  bindings.objects.erase(window);
}

}  // namespace pagelift::gui

// Which windows are a file's viewer's, and when the run's keys may go out.
#include "app/viewer_windows.h"

#include <algorithm>

namespace pagelift {
namespace {

// Owner chains are short (a viewer, its Save As, the box over that); the
// bound keeps a chain that loops through windows being recreated finite.
constexpr int kMaxOwnerDepth = 16;

bool Contains(const std::vector<WindowHandle>& windows, WindowHandle window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool CollectWindow(WindowHandle window, std::intptr_t context) {
  reinterpret_cast<std::vector<WindowHandle>*>(context)->push_back(window);
  return true;
}

}  // namespace

bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window) {
  return window != WindowHandle::None && desktop.IsWindowVisible(window) &&
         desktop.WindowProcess(window) != desktop.OwnProcess() && !desktop.IsShellWindow(window);
}

void ViewerWindows::NoteBeforeOpen(const char16_t* title) {
  desktop_.EnumTopLevelWindows(CollectWindow, reinterpret_cast<std::intptr_t>(&before_open_));
  std::sort(before_open_.begin(), before_open_.end());
  before_open_.erase(std::unique(before_open_.begin(), before_open_.end()), before_open_.end());
  for (WindowHandle window : FindWindowsByTitle(desktop_, title, {})) {
    if (!Contains(matched_before_, window)) matched_before_.push_back(window);
  }
}

WindowFilter ViewerWindows::WindowWaitFilter() const {
  return [this](WindowHandle window) {
    return !Contains(matched_before_, window) && MayBeTheViewers(desktop_, window);
  };
}

WindowFilter ViewerWindows::DialogFilter() const {
  return [this](WindowHandle window) {
    if (!HasViewer() || !MayBeTheViewers(desktop_, window)) return false;
    if (IsViewers(window)) return true;
    return desktop_.WindowProcess(window) == desktop_.WindowProcess(viewer_) &&
           !WasThereBefore(window);
  };
}

void ViewerWindows::TakeDialog(WindowHandle window) {
  if (window != WindowHandle::None && !Contains(dialogs_, window)) dialogs_.push_back(window);
}

WindowFilter ViewerWindows::CloseLoopFilter() const {
  return [this](WindowHandle window) {
    return window == viewer_ && MayBeTheViewers(desktop_, window);
  };
}

const char16_t* ViewerWindows::CloseKeys() const {
  return WasThereBefore(viewer_) ? u"^{F4}" : u"%{F4}";
}

bool ViewerWindows::IsViewers(WindowHandle window) const {
  if (!HasViewer() || window == WindowHandle::None) return false;
  return window == viewer_ || Contains(dialogs_, window) || OwnedByViewer(window);
}

bool ViewerWindows::ReadyForKeys() {
  if (!HasViewer()) return false;
  if (TakesKeys(desktop_.ForegroundWindow())) return true;
  ActivateWindow(desktop_, KeyTarget());
  return TakesKeys(desktop_.ForegroundWindow());
}

bool ViewerWindows::WasThereBefore(WindowHandle window) const {
  return std::binary_search(before_open_.begin(), before_open_.end(), window);
}

bool ViewerWindows::OwnedByViewer(WindowHandle window) const {
  WindowHandle owner = window;
  for (int depth = 0; depth < kMaxOwnerDepth; ++depth) {
    owner = desktop_.WindowOwner(owner);
    if (owner == WindowHandle::None) return false;
    if (owner == viewer_) return true;
  }
  return false;
}

bool ViewerWindows::TakesKeys(WindowHandle window) const {
  return IsViewers(window) && MayBeTheViewers(desktop_, window) && desktop_.IsWindowEnabled(window);
}

// A viewer disabled by a dialog it left up takes no keys; the dialog does,
// and Alt+F4 there is its Cancel, after which the viewer takes them again.
// Of its windows that take input, the topmost: owned windows stay above
// their owners, so that is the dialog on top of the others. (The system's
// last active popup is not asked: once the owner itself was activated, it
// names the owner.)
WindowHandle ViewerWindows::KeyTarget() const {
  if (desktop_.IsWindowEnabled(viewer_)) return viewer_;
  struct Search {
    const ViewerWindows* self;
    WindowHandle found;
  } search{this, WindowHandle::None};
  desktop_.EnumTopLevelWindows(
      [](WindowHandle window, std::intptr_t context) {
        auto& s = *reinterpret_cast<Search*>(context);
        if (window == s.self->viewer_ || !s.self->TakesKeys(window)) return true;
        s.found = window;
        return false;
      },
      reinterpret_cast<std::intptr_t>(&search));
  return search.found != WindowHandle::None ? search.found : viewer_;
}

}  // namespace pagelift

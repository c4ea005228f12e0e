// Which windows the run may take for the viewer's, and when it may type.
#include "app/viewer_windows.h"

#include <algorithm>

namespace pagelift {
namespace {

bool IsOurs(DesktopWindows& desktop, WindowHandle window) {
  return desktop.WindowProcess(window) == desktop.OwnProcess();
}

}  // namespace

bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window) {
  return desktop.IsWindowVisible(window) && !IsOurs(desktop, window);
}

WindowFilter ViewerWindowFilter(DesktopWindows& desktop) {
  return [&desktop](WindowHandle window) { return MayBeTheViewers(desktop, window); };
}

void Bystanders::NoteMatching(DesktopWindows& desktop, const char16_t* title) {
  for (WindowHandle window :
       FindWindowsByTitle(desktop, title, pagelift::ViewerWindowFilter(desktop))) {
    if (!Contains(window)) windows_.push_back(window);
  }
}

bool Bystanders::Contains(WindowHandle window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

WindowFilter Bystanders::ViewerWindowFilter(DesktopWindows& desktop) const {
  return [this, &desktop](WindowHandle window) {
    return !Contains(window) && MayBeTheViewers(desktop, window);
  };
}

bool MayTypeIntoForeground(DesktopWindows& desktop) {
  const WindowHandle foreground = desktop.ForegroundWindow();
  return foreground != WindowHandle::None && !desktop.IsDesktopWindow(foreground) &&
         !IsOurs(desktop, foreground);
}

}  // namespace pagelift

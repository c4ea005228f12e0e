// Which windows the run may take for the viewer's, and when it may type.
#include "app/viewer_windows.h"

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

bool MayTypeIntoForeground(DesktopWindows& desktop) {
  const WindowHandle foreground = desktop.ForegroundWindow();
  return foreground != WindowHandle::None && !desktop.IsDesktopWindow(foreground) &&
         !IsOurs(desktop, foreground);
}

}  // namespace pagelift

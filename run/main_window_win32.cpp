// The main window's own acts at a run's end on Windows.
#include "run/main_window_win32.h"

#include <cstdint>

#include "keys/window_activation.h"

namespace pagelift {

void Win32MainWindow::KeepSystemAwake(bool awake) {
  SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                                : ES_CONTINUOUS);
}

bool Win32MainWindow::InFront() const {
  HWND main = Window();
  return main && GetForegroundWindow() == main;
}

// As its taskbar button would: restored when minimized, activated as a
// hot key activates a window, which the system lets through.
void Win32MainWindow::BringToFront() {
  HWND main = Window();
  if (!main) return;
  if (IsIconic(main)) ShowWindow(main, SW_RESTORE);
  ActivateWithoutRestoring(desktop_,
                           static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(main)));
}

// The tray button only, until the window comes to the front.
void Win32MainWindow::Flash() {
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = Window();
  flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  if (flash.hwnd) FlashWindowEx(&flash);
}

}  // namespace pagelift

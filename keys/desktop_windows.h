// The desktop's top-level windows as the window search and the run see them.
#pragma once

#include <cstdint>

namespace pagelift {

// A top-level window of the desktop; None is the null handle.
enum class WindowHandle : std::uintptr_t { None = 0 };

// Returns true to go on enumerating, false to stop.
using EnumWindowsCallback = bool (*)(WindowHandle window, std::intptr_t context);

// The top-level windows: finding them by title, reading them, activating
// them, and the facts about a window that decide whether it may be taken for
// another program's (its process, whether it is shown, the desktop itself).
class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;

  // The next top-level window after `after` (from the top when None) whose
  // whole title equals `title`, as the platform compares titles.
  virtual WindowHandle FindTopLevelWindow(WindowHandle after, const char16_t* title) = 0;
  virtual void EnumTopLevelWindows(EnumWindowsCallback callback, std::intptr_t context) = 0;
  // Fills at most capacity - 1 units and a terminating NUL.
  virtual void ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) = 0;
  virtual void SendSysCommand(WindowHandle window, std::uint32_t command, std::intptr_t lParam) = 0;
  virtual void BringToForeground(WindowHandle window) = 0;

  virtual bool IsWindowVisible(WindowHandle window) = 0;
  // The process that owns the window, and this program's own process.
  virtual std::uint32_t WindowProcess(WindowHandle window) = 0;
  virtual std::uint32_t OwnProcess() = 0;
  // None when no window is in front.
  virtual WindowHandle ForegroundWindow() = 0;
  // The desktop or the shell's window behind every other.
  virtual bool IsDesktopWindow(WindowHandle window) = 0;
};

}  // namespace pagelift

// The desktop's top-level windows as the window search and the run see them.
#pragma once

#include <cstdint>

namespace pagelift {

// A top-level window of the desktop; None is the null handle.
enum class WindowHandle : std::uintptr_t { None = 0 };

// Returns true to go on enumerating, false to stop.
using EnumWindowsCallback = bool (*)(WindowHandle window, std::intptr_t context);

// One push button of a dialog as the system shows it: its control id, and
// whether it has the keyboard focus or is the dialog's default button.
struct DialogButton {
  std::int32_t id = 0;
  bool focused = false;
  bool is_default = false;
};

// The top-level windows: finding them by title, reading them, activating
// them, and the facts about a window that decide whether keys may go to it
// (its process, its owner, whether it is shown and takes input, the shell's
// own windows). Facts only: which window counts is the caller's rule.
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
  // The desktop, the shell's window behind every other, the taskbars and the
  // desktop's worker windows: Enter there opens an icon, Alt+F4 asks to shut
  // the system down.
  virtual bool IsShellWindow(WindowHandle window) = 0;
  // The window that owns this one (a dialog's parent window), None for an
  // unowned one.
  virtual WindowHandle WindowOwner(WindowHandle window) = 0;
  // False while the window takes no input, as when a modal dialog it owns is up.
  virtual bool IsWindowEnabled(WindowHandle window) = 0;

  // The shown push buttons of a dialog, in the order of its controls, at
  // most `capacity` of them: how many it wrote, 0 when it has none or they
  // cannot be read.
  virtual int ReadDialogButtons(WindowHandle dialog, DialogButton* buttons, int capacity) = 0;
  // Has the dialog do what its button `id` does, as a click on it would,
  // without the keyboard, the mouse or a change of the front; the dialog
  // takes it in its own time. False when it has no such button, or the
  // button is hidden or disabled.
  virtual bool PressDialogButton(WindowHandle dialog, std::int32_t id) = 0;
  // Whether the window's thread takes its messages now: false while it is
  // busy and answers none (keys sent meanwhile wait in its queue), or when
  // the window is gone.
  virtual bool AnswersMessages(WindowHandle window) = 0;
};

}  // namespace pagelift

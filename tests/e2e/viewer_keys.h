// The key presses and the characters the test viewer takes, named and logged.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/viewer_log.h"

namespace pagelift::viewer {

// A key press as the log names it: the held modifiers, then the key, as in
// "Ctrl+Shift+S", "Alt+F4", "Enter". Empty for a modifier key alone.
std::wstring KeyName(UINT vk, bool ctrl, bool alt, bool shift);

// Logs every key press that any window of this thread takes from its queue,
// dialogs' own loops included, as a `key` event "<window> <key>", and every
// printable character (WM_CHAR, WM_SYSCHAR) as a `char` event "<window>
// <character>": a letter as itself, a space as "Space", one with Alt held
// after "Alt+". `window` is "main" for a window of class `main_class`,
// otherwise the title of the top-level window the key went to. One at a
// time per thread.
class KeyLogger {
 public:
  KeyLogger(const Log& log, const wchar_t* main_class);
  ~KeyLogger();
  KeyLogger(const KeyLogger&) = delete;
  KeyLogger& operator=(const KeyLogger&) = delete;

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) noexcept;
  void LogKey(const MSG& msg) const noexcept;
  void LogChar(const MSG& msg) const noexcept;
  // How the log names the top-level window a message went to.
  std::wstring WindowOf(const MSG& msg) const;

  static KeyLogger* active_;
  const Log& log_;
  const wchar_t* main_class_;
  HHOOK hook_ = nullptr;
};

}  // namespace pagelift::viewer

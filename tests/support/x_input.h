// A person's keyboard and mouse on the X server that Wine draws on: each key
// press and click is made by xdotool through the XTEST extension, so it
// enters Wine the way a real keyboard's and mouse's do (the display's
// events, read by Wine's X driver), not through SendInput.
#pragma once

#include <windows.h>

#include <string>

namespace pagelift::e2e {

// Runs the Linux xdotool from this Windows process, one short-lived process
// a step, each waited for: Wine starts a Unix program from CreateProcess
// but hands back no process to wait on and passes no pipe to it, so each
// step runs under /bin/sh, which leaves its status in a file of this
// object's folder once xdotool has ended. A step takes about 30 ms.
//
// Points are Windows screen coordinates. On construction the X root's
// point of the screen's origin is found (Wine's virtual desktop window, as
// xdotool sees it) and checked: the pointer moved through X to two points
// must show at the same points to Windows (GetCursorPos). Until that holds,
// Ready() is false and every step fails.
class XInput {
 public:
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  bool Ready() const { return ready_; }
  // Why it is not ready, or where the screen lies on the X root.
  const std::string& Description() const { return description_; }

  // A key by its X key name ("a", "space", "Shift_L", "Return"), pressed,
  // held `hold_ms` and let go, in one step.
  bool Key(const std::string& key, unsigned hold_ms);
  bool KeyDown(const std::string& key);
  bool KeyUp(const std::string& key);
  // The pointer moved to `at` and the left button clicked there.
  bool Click(POINT at);
  // The pointer moved to `at` and the left button pressed there, and let go.
  bool ButtonDown(POINT at);
  bool ButtonUp();
  bool MoveTo(POINT at);

  // The xdotool command's status (-1 when it did not end within ten
  // seconds or could not start) and what it printed.
  struct Result {
    int status = -1;
    std::string output;
  };
  // `arguments` must hold no double quote nor backslash: they reach xdotool
  // through a shell command line that Wine splits by Windows' rules.
  Result Run(const std::string& arguments);

 private:
  std::string At(POINT at) const;
  bool Step(const std::string& arguments);
  bool Calibrate();

  std::wstring folder_;      // where the steps leave their status
  std::string unix_folder_;  // the same, as the shell sees it
  unsigned steps_ = 0;
  POINT origin_{0, 0};  // the screen's (0, 0) on the X root
  bool ready_ = false;
  std::string description_;
};

}  // namespace pagelift::e2e

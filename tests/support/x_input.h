// A person's keyboard and mouse on the X server that Wine draws on: each key
// press and click is made by xdotool through the XTEST extension, so it
// enters Wine the way a real keyboard's and mouse's do (the display's
// events, read by Wine's X driver), not through SendInput.
#pragma once

#include <windows.h>

#include <string>

namespace pagelift::e2e {

// Runs the Linux xdotool from this Windows process. Wine starts a Unix
// program from CreateProcess, but hands back no process to wait on and
// passes it no pipe; and each such start costs Wine two descriptors for good
// and has once in some hundreds hung the starting thread. So one shell is
// started, once: it makes a named pipe (FIFO) in this object's folder and
// runs the steps written into it one at a time, each an xdotool command,
// leaving each one's status in a file of that folder once it has ended. A
// step takes about 5 ms besides what it does. The shell ends when the pipe
// is closed: when this object goes, or the test process ends.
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
  // seconds or the shell is not there) and what it printed.
  struct Result {
    int status = -1;
    std::string output;
  };
  // `arguments`, on one line, are read by the shell: quotes work.
  Result Run(const std::string& arguments);

 private:
  std::string At(POINT at) const;
  bool Step(const std::string& arguments);
  bool StartShell();
  bool Calibrate();

  std::wstring folder_;      // where the steps leave their status
  std::string unix_folder_;  // the same, as the shell sees it
  HANDLE steps_pipe_ = INVALID_HANDLE_VALUE;
  unsigned steps_ = 0;
  POINT origin_{0, 0};  // the screen's (0, 0) on the X root
  bool ready_ = false;
  std::string description_;
};

}  // namespace pagelift::e2e

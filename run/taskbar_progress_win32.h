// A window's taskbar button as a second progress bar, through ITaskbarList3.
#pragma once

#include <windows.h>

#include <shobjidl.h>

#include "run/progress_view.h"
#include "win/handles.h"

namespace pagelift {

// The shell has the interface only for a window whose button exists, and
// says so with the registered message "TaskbarButtonCreated" (Windows 7 and
// later; again after Explorer has restarted). Until then, and where the
// interface cannot be had, every call does nothing. It reaches the shell
// through COM, which the application initialises for its thread at start.
class TaskbarProgress {
 public:
  TaskbarProgress();

  // The window whose button it is, once it exists. Run as administrator,
  // the program would not be sent the shell's word without this.
  void Attach(HWND window);
  // For the window's every message the form does not handle itself: true
  // when it was the shell's, which gets the interface anew.
  bool OnMessage(UINT message);
  bool Connected() const { return static_cast<bool>(list_); }

  // Each true when the shell took it.
  bool SetState(TaskbarState state);
  bool SetValue(int position, int max);

 private:
  UINT button_created_;
  HWND window_ = nullptr;
  ComPtr<ITaskbarList3> list_;
};

}  // namespace pagelift

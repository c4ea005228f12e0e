// Finding a visible dialog box (message box, task dialog) of the test's own
// process.
#pragma once

#include <windows.h>

namespace pagelift::testing {

// A visible dialog box (message box, task dialog) of this process, if any.
inline HWND FindOwnVisibleDialog() {
  HWND box = nullptr;
  while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(box)) return box;
  }
  return nullptr;
}

}  // namespace pagelift::testing

// Keys pressed as a person presses them, and the thread's queue handled as
// the program's message loop handles it, with our forms' dialog keys.
#pragma once

#include <windows.h>

#include <vector>

#include "gui/form_win32.h"

namespace pagelift::testing {

// The thread's queue handled a while as the program's message loop handles
// it, the dialog keys included.
inline void PumpAsTheLoop() {
  for (int i = 0; i < 5; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (gui::TForm::RouteDialogKeys(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
}

// A key pressed and let go on the keyboard, with Shift held if asked.
inline void Press(WORD key, bool shift = false) {
  std::vector<INPUT> inputs;
  const auto add = [&inputs](WORD vk, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  if (shift) add(VK_SHIFT, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace pagelift::testing

// Handling the waiting window messages from inside a handler, keeping a quit request.
#include "win/message_pump.h"

#include <windows.h>

namespace pagelift {
namespace {

bool quit_requested = false;
int quit_exit_code = 0;

}  // namespace

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit_requested = true;
      quit_exit_code = static_cast<int>(msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool QuitRequested() {
  return quit_requested;
}
int QuitExitCode() {
  return quit_exit_code;
}

}  // namespace pagelift

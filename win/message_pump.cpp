// Handling the waiting window messages from inside a handler, keeping a quit request.
#include "win/message_pump.h"

#include <windows.h>

#include <algorithm>

namespace pagelift {
namespace {

bool quit_requested = false;
int quit_exit_code = 0;

// Well below what a person notices, and what Windows waits before it calls
// a window not responding.
constexpr long long kAnswerEveryMs = 30;

long long NowMs() {
  static const long long frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart * 1000 / frequency;
}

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

void KeepAnswering(const std::function<void()>& before) {
  static long long last_ms = 0;
  const long long now = NowMs();
  if (now - last_ms < kAnswerEveryMs) return;
  if (before) before();
  ProcessMessages();
  last_ms = NowMs();
}

bool WaitAnsweringSent(unsigned longest_ms, unsigned look_every_ms,
                       const std::function<bool()>& done, void* wake) {
  const ULONGLONG end = GetTickCount64() + longest_ms;
  for (;;) {
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    const auto wait = static_cast<DWORD>(std::min<ULONGLONG>(end - now, look_every_ms));
    HANDLE handles[] = {wake};
    const DWORD count = wake ? 1 : 0;
    if (MsgWaitForMultipleObjectsEx(count, handles, wait, QS_SENDMESSAGE, 0) ==
        WAIT_OBJECT_0 + count) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
}

bool QuitRequested() {
  return quit_requested;
}
int QuitExitCode() {
  return quit_exit_code;
}

}  // namespace pagelift

// The viewer's companion: a window of another process in front of the viewer's.
#include "tests/e2e/viewer_companion.h"

#include <string>

#include "tests/e2e/viewer_keys.h"
#include "win/handles.h"

namespace pagelift::viewer {
namespace {

constexpr wchar_t kCompanionClassName[] = L"PageliftTestCompanion";
// No file's name begins so: the run must not take it for a file's viewer.
constexpr wchar_t kCompanionTitle[] = L"Test Viewer Helper";

struct Companion {
  const Log& log;
};

LRESULT CALLBACK CompanionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  const auto* companion =
      reinterpret_cast<const Companion*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (companion) {
    switch (message) {
      case WM_SHOWWINDOW:
        if (wParam) companion->log.Write(L"shown", kCompanionTitle);
        break;
      case WM_ACTIVATE:
        companion->log.Write(LOWORD(wParam) == WA_INACTIVE ? L"deactivated" : L"activated");
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        return 0;  // logged by the key hook, otherwise ignored
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void StartCompanion(const Log& log) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(exe) + L"\" " + kCompanionSwitch + L" " +
                         std::to_wstring(GetCurrentProcessId());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    log.Write(L"error", L"no companion: error " + std::to_wstring(GetLastError()));
    return;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

int RunCompanion(HINSTANCE instance, DWORD viewer_pid, const Log& log) {
  log.Write(L"start", L"companion of " + std::to_wstring(viewer_pid));
  const KernelHandle viewer(OpenProcess(SYNCHRONIZE, FALSE, viewer_pid));
  if (!viewer) {
    log.Write(L"error", L"no viewer to accompany: error " + std::to_wstring(GetLastError()));
    log.Write(L"exit");
    return 1;
  }
  // No window is of an unnamed class: each key is logged under the title
  // of the window it went to.
  const KeyLogger keys(log, L"");
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = CompanionProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kCompanionClassName;
  RegisterClassExW(&window_class);
  Companion companion{log};
  // Over the viewer's window, which lies at the top left.
  HWND window = CreateWindowExW(0, kCompanionClassName, kCompanionTitle, WS_OVERLAPPEDWINDOW, 60,
                                90, 240, 110, nullptr, nullptr, instance, &companion);
  if (!window) {
    log.Write(L"error", L"no companion window: error " + std::to_wstring(GetLastError()));
    log.Write(L"exit");
    return 1;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  SetForegroundWindow(window);

  HANDLE waited = viewer.get();
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &waited, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (quit) break;
  }
  if (IsWindow(window)) DestroyWindow(window);
  log.Write(L"exit");
  return 0;
}

}  // namespace pagelift::viewer

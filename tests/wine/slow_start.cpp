// A program that takes a while to start: it sleeps before its window and
// its first look at its input, then takes its messages for a few seconds
// and ends. The process the input-idle test waits on.
//   slow_start MS
#include <windows.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  Sleep(static_cast<DWORD>(std::wcstoul(command_line, nullptr, 10)));
  HWND window = CreateWindowExW(0, L"STATIC", L"slow start", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  const ULONGLONG end = GetTickCount64() + 3000;
  MSG msg;
  while (GetTickCount64() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DestroyWindow(window);
  return 0;
}

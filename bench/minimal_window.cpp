// The reference for the start-up benchmark: the least a Win32 program does
// to show one painted window and wait for input.
#include <windows.h>

#include "win/handles.h"

namespace {

// Registers a window class, shows one window and dispatches messages until WM_QUIT arrives.
// Painting draws the centred text over the client area. Destroying the window posts the quit
// message, which ends the loop and supplies the exit code.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      const pagelift::PaintScope paint(window);
      RECT client;
      GetClientRect(window, &client);
      DrawTextW(paint.dc(), L"Minimal window", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = L"MinimalWindow";
  if (!RegisterClassW(&window_class)) return 1;
  HWND window =
      CreateWindowExW(0, window_class.lpszClassName, L"Minimal window", WS_OVERLAPPEDWINDOW,
                      CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  // Sends the pending WM_PAINT straight to the window procedure, so the text is drawn before the
  // loop waits for input.
  UpdateWindow(window);
  MSG msg;
  // GetMessageW returns -1 on failure, so a plain non-zero test would go on dispatching after an
  // error.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

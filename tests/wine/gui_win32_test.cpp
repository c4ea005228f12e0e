// Our GUI layer on a real window system.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/message_pump.h"

namespace pagelift::gui {
namespace {

int handled = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++handled;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(MessagePump, AQuitRequestIsKeptForTheLoopAndTheRestIsHandled) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PageliftPumpTest";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"pump", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                nullptr, wc.hInstance, nullptr);

  PostMessageW(window, WM_APP, 0, 0);
  PostQuitMessage(3);
  PostMessageW(window, WM_APP, 0, 0);
  EXPECT_FALSE(QuitRequested());
  ProcessMessages();
  EXPECT_EQ(handled, 2) << "messages after the quit request are still handled";
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(QuitExitCode(), 3);

  // A nested pump later on does not forget it.
  ProcessMessages();
  EXPECT_TRUE(QuitRequested());
  DestroyWindow(window);
}

}  // namespace
}  // namespace pagelift::gui

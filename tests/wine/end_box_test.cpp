// The box at the end of a run stands above the main window and in front,
// wherever the person was when the run ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "run/main_window_win32.h"
#include "run/resave_platform_win32.h"
#include "tests/wine/started_forms.h"

namespace pagelift {
namespace {

// Whether `upper` comes before `lower` in the desktop's order, top first.
bool Above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

TEST(EndBoxOnWindows, TheBoxIsInFrontAndAboveItsWindow) {
  ASSERT_TRUE(testing::StartTheForms());
  HWND main = frmMain->Handle();
  // The person is in another window when the run ends.
  HWND elsewhere =
      CreateWindowExW(0, L"STATIC", L"Pagelift end box elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      60, 60, 300, 200, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(elsewhere);
  testing::Pump();
  ASSERT_NE(GetForegroundWindow(), main);

  std::atomic<HWND> box{nullptr};
  std::atomic<bool> in_front{false};
  std::atomic<bool> above{false};
  std::atomic<bool> owned{false};
  std::thread watcher([&] {
    for (int tries = 0; tries < 200 && !box; ++tries) {
      Sleep(50);
      for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w && !box;
           w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(w)) box = w;
      }
    }
    if (!box) return;
    Sleep(300);  // the box settles where it will stay
    owned = GetWindow(box, GW_OWNER) == main;
    in_front = GetForegroundWindow() == box;
    above = Above(box, main);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Win32ResavePlatform platform([&] { return main; });
  Win32MainWindow([&] { return main; }, platform.Windows()).BringToFront();
  frmMain->ShowRunSummary(u"1 of 1 PDF file was re-saved: 1\u00A0KB before, 1\u00A0KB now.", false);
  watcher.join();
  ASSERT_NE(box.load(), nullptr) << "no box came up";
  EXPECT_TRUE(owned) << "the box is not the main window's";
  EXPECT_TRUE(in_front) << "the box is not the window in front";
  EXPECT_TRUE(above) << "the box is below its main window";
  DestroyWindow(elsewhere);
}

}  // namespace
}  // namespace pagelift

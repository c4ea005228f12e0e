// Our GUI layer on a real window system.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "gui/application.h"
#include "gui/message_pump.h"
#include "gui/style_manager.h"
#include "tests/wine/own_dialog.h"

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

// What a dialog box of this process showed; its first button is pressed.
struct SeenBox {
  std::wstring caption;
  std::vector<std::wstring> texts;
  std::vector<std::wstring> buttons;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM seen) {
  wchar_t name[64] = {};
  wchar_t text[512] = {};
  GetClassNameW(child, name, 64);
  GetWindowTextW(child, text, 512);
  auto& box = *reinterpret_cast<SeenBox*>(seen);
  if (!IsWindowVisible(child) || !text[0]) return TRUE;
  std::wstring shown = text;
  std::erase(shown, L'&');  // a mnemonic's marker is not shown
  (std::wstring(name) == L"Button" ? box.buttons : box.texts).push_back(shown);
  return TRUE;
}

// Runs `show` and, from another thread, reads and dismisses the box it opens.
SeenBox WatchBox(const std::function<void()>& show) {
  SeenBox seen;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    for (int i = 0; i < 500 && !done; ++i) {
      HWND box = testing::FindOwnVisibleDialog();
      if (box) {
        Sleep(100);
        wchar_t caption[256] = {};
        GetWindowTextW(box, caption, 256);
        seen.caption = caption;
        EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&seen));
        HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
        PostMessageW(button, BM_CLICK, 0, 0);
        return;
      }
      Sleep(20);
    }
  });
  show();
  done = true;
  watcher.join();
  return seen;
}

TEST(ErrorBox, CaptionedWithTheProgramsTitleWithTheMessageAsASentenceAndOneButton) {
  Application.Initialize();
  EXPECT_EQ(Application.Title(), u"gui_win32_test");
  const SeenBox seen =
      WatchBox([] { Application.ShowException(Error(u"The specified path is too long")); });
  EXPECT_EQ(seen.caption, L"gui_win32_test");
  EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"The specified path is too long."});
  EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
}

TEST(ErrorBox, AnErrorLeavingAHandlerEndsThereAndIsShown) {
  Application.Initialize();
  bool after = false;
  const SeenBox seen = WatchBox([&] {
    Application.RunHandler([] { throw Error(u"'X' is not a valid integer value"); });
    after = true;
  });
  EXPECT_TRUE(after);
  EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"'X' is not a valid integer value."});
}

TEST(StyleManager, AStyleMissingFromTheResourcesIsReportedAndTheSystemLookStays) {
  Application.Initialize();
  bool found = true;
  const SeenBox seen = WatchBox([&] { found = TStyleManager::TrySetStyle(u"Ruby Graphite"); });
  EXPECT_FALSE(found);
  EXPECT_FALSE(TStyleManager::Active());
  EXPECT_EQ(seen.caption, L"gui_win32_test");
  EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"Style 'Ruby Graphite' not found"});
  EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"Close"});
  EXPECT_EQ(TStyleManager::ResolveColour("clBtnFace", 0), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace pagelift::gui

// Start-up in a program without a version resource: the error box comes up
// once, and both windows are there, the About window at its design captions.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "about/uAbout.h"
#include "app/uMain.h"
#include "gui/application_win32.h"
#include "gui/style_manager_win32.h"
#include "tests/wine/own_dialog.h"

namespace pagelift {
namespace {

using gui::Application;

// Runs the program's start-up calls on the test's thread while a second thread polls for a dialog
// box, copies its caption and text and posts IDOK to it. The two threads share the counter, the
// stop flag and both strings, and the strings are compared only after the join. Window texts
// longer than 511 characters come back cut.
std::wstring Text(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

TEST(WithoutAVersionResource, StartUpShowsTheErrorOnceAndGoesOn) {
  std::atomic<int> boxes{0};
  std::atomic<bool> done{false};
  std::wstring caption;
  std::wstring text;
  std::thread watcher([&] {
    while (!done) {
      HWND box = testing::FindOwnVisibleDialog();
      if (box) {
        Sleep(100);
        caption = Text(box);
        text = Text(GetDlgItem(box, 0xFFFF));
        ++boxes;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // The posted IDOK needs time to close the box: found again while still up, it would be
        // counted twice.
        Sleep(300);
      }
      Sleep(20);
    }
  });
  Application.Initialize();
  gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
  Application.CreateForm(frmMain);
  Application.CreateForm(frmAbout);
  Sleep(500);
  done = true;
  // The strings are not atomic, so only this join makes it sound to read them below.
  watcher.join();

  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(caption, L"no_version_test");
  EXPECT_EQ(text, L"File contains no version information.");
  ASSERT_NE(frmMain, nullptr);
  EXPECT_TRUE(IsWindow(frmMain->Handle()));
  for (const auto& [label, design] : {std::pair{frmAbout->lblName, L"Name: "},
                                      {frmAbout->lblVersion, L"Version: "},
                                      {frmAbout->lblCopyright, L"Copyright: "},
                                      {frmAbout->lblOSName, L"OS Name"},
                                      {frmAbout->lblMajorVersion, L"Major Version: "},
                                      {frmAbout->lblMinorVersion, L"Minor Version: "}}) {
    EXPECT_EQ(Text(label->Handle()), design);
  }
}

}  // namespace
}  // namespace pagelift

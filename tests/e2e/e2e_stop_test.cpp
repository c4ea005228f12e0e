// A run stopped before its end: Cancel, the main window closed, each at a
// moment between files or with a viewer's dialog up; the file in the viewer
// is finished or named, none is opened after, and nothing is left open.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"

namespace pagelift::e2e {

TEST_F(EndToEnd, CancelDuringTheSecondOfFourFilesFinishesThatFileAndStops) {
  DesktopTree tree(L"pl-e2e-cancel");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf", L"four.pdf"});
  ASSERT_EQ(order.size(), 4U);

  auto program = StartRun(L"pl-e2e-cancel");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> starts = DetailsOf(Log(), "start");
        return starts.size() >= 2;
      },
      60000));
  Click(FindChildByCaption(program->MainWindow(), L"Cancel"));
  bool saw_canceling = false;
  WaitForDone(*program, 120000,
              [&] { saw_canceling = saw_canceling || program->StatusText() == L"Canceling ..."; });

  EXPECT_TRUE(saw_canceling);
  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_EQ(program->Max(), 4);
  EXPECT_EQ(DetailsOf(Log(), "start"), Utf8All({order[0], order[1]}));
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, order[i])), i < 2 ? 1 : 0) << Utf8(order[i]);
  }
}

// Closing the window during a run is a cancel: the file in the viewer is
// finished, no further one is opened, and the program ends.
TEST_F(EndToEnd, ClosingTheMainWindowDuringARunEndsTheProcessAfterTheCurrentFile) {
  DesktopTree tree(L"pl-e2e-close");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf"});

  auto program = StartRun(L"pl-e2e-close");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  ASSERT_TRUE(WaitUntil([&] { return DetailsOf(Log(), "start").size() >= 2; }, 60000));
  // What the title bar's close box sends.
  PostMessageW(program->MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitUntil([&] { return program->StatusText() == L"Closing ..."; }, 5000))
      << "the window did not say it closes";
  ASSERT_TRUE(program->WaitForExit(60000)) << "the program did not end after the current file";
  EXPECT_EQ(program->ExitCode(), 0U);
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All({order[0], order[1]})) << "no file after the close";
  EXPECT_EQ(DetailsOf(log, "closed").size(), 2U) << "every viewer closed before the exit";
  for (const std::wstring& file : {order[0], order[1]}) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
  }
  EXPECT_EQ(tree.Bytes(RelativeTo(tree, order[2])), kPdfBytes);
}

// A person stops the run while the first file's Save As is up (4 s into the
// file), or its overwrite question (6 s in): with Cancel clicked, or the main
// window closed with Alt+F4. The run gives the file up at its next keys,
// asks the dialogs to close and then the viewer, and opens no other file;
// nothing of the run's is left open, and the file is named at the end, or
// re-saved when the click came too late for its keys. Closed, the program
// ends after that.
constexpr wchar_t kWarning[] = L"Warning! Files are overwritten in place. Make a copy first.";

TEST_F(EndToEnd, CancelWithTheSaveAsOrTheConfirmationUpLeavesNothingOpen) {
  const struct {
    const wchar_t* folder;
    const char* dialog;
    int after_ms;  // after the dialog showed
    bool close;    // Alt+F4 on the main window, in place of Cancel
  } moments[] = {
      {L"pl-e2e-stop-saveas", "Save As", 1300, false},
      {L"pl-e2e-stop-confirm", "Confirm Save As", 700, false},
      {L"pl-e2e-stop-closed", "Save As", 1300, true},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(std::string(moment.close ? "closed" : "cancelled") + " with the " + moment.dialog +
                 " up");
    DesktopTree tree(moment.folder);
    const std::vector<std::wstring> order =
        FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf"});
    ASSERT_EQ(order.size(), 3U);
    const std::size_t logged = Log().size();
    auto program = StartRun(moment.folder);
    ASSERT_FALSE(HasFailure()) << "the run did not start";
    HWND main = program->MainWindow();
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<ViewerEvent> log = Log();
          return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                             [&](const ViewerEvent& e) {
                               return e.event == "dialog" && e.detail == moment.dialog;
                             });
        },
        60000))
        << "no " << moment.dialog;
    Sleep(static_cast<DWORD>(moment.after_ms));
    if (moment.close) {
      // Into the window's warning, which does nothing with a click, and the
      // window in front gets Alt+F4.
      ASSERT_TRUE(PersonClicks(FindChildByCaption(main, kWarning))) << "xdotool";
      ASSERT_TRUE(PersonPresses("alt+F4")) << "xdotool";
    } else {
      ASSERT_TRUE(PersonClicks(FindChildByCaption(main, L"Cancel"))) << "xdotool";
    }
    // Closed, the program shows the box only when it has a file to name.
    if (!moment.close) WaitForDone(*program, 120000);
    const RunBox box = TakeRunBox(*program, moment.close ? 90000 : 30000);
    if (moment.close) {
      EXPECT_TRUE(program->WaitForExit(60000)) << "the program did not end";
    }

    const std::vector<ViewerEvent> all = Log();
    const std::vector<ViewerEvent> log(all.begin() + static_cast<std::ptrdiff_t>(logged),
                                       all.end());
    EXPECT_EQ(DetailsOf(log, "start"), Utf8All({order[0]})) << "another file was opened";
    const DWORD viewer = ViewerOf(log, order[0]);
    const std::vector<std::string> events = EventsOf(log, viewer);
    EXPECT_EQ(CountOf(events, "closed"), 1) << "the viewer was not closed";
    EXPECT_EQ(CountOf(events, "exit"), 1) << "the viewer still runs";
    EXPECT_EQ(CountOf(events, "dialog-closed"), CountOf(events, "dialog ")) << "a dialog stayed up";
    const int resaves = tree.Resaves(L"one.pdf");
    const bool named = NamedIn(box.warning).contains(order[0]);
    EXPECT_TRUE((resaves == 1 && !named) || (resaves == 0 && named))
        << "re-saved " << resaves << " times, " << (named ? "" : "not ") << "named";
    std::printf("%s with the %s up: %s, %d Alt+F4 reached the viewer\n",
                moment.close ? "closed" : "cancelled", moment.dialog, named ? "named" : "re-saved",
                KeysOf(events, "Alt+F4"));
    for (const wchar_t* name : {L"two.pdf", L"three.pdf"}) {
      EXPECT_EQ(tree.Bytes(name), kPdfBytes) << Utf8(name);
    }
    if (!moment.close) {
      EXPECT_NE(box.whole.find(L"The run was canceled with 2 files left unopened."),
                std::wstring::npos)
          << Utf8(box.whole);
      PostMessageW(main, WM_CLOSE, 0, 0);
      EXPECT_TRUE(program->WaitForExit(60000));
    }
  }
}

}  // namespace pagelift::e2e

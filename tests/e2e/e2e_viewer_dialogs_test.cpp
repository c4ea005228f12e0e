// The viewer's dialogs and questions as real viewers show them: in another
// language, the system's newer Save As, an overwrite question of the
// viewer's own, a question before its close, a save that fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"

namespace pagelift::e2e {

// A viewer that answers Save with an error box of its own and leaves its
// Save As box up: the close loop's Alt+F4 closes the box, then the dialog,
// then the viewer, within a few rounds.
TEST_F(EndToEnd, AViewerWhoseSaveFailsIsClosedInAFewRoundsAndNamed) {
  DesktopTree tree(L"pl-e2e-errorbox");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"bad1.pdf", L"bad2.pdf", L"plain.pdf"});
  ASSERT_EQ(order.size(), 3U);
  Faults(L"bad1.pdf=errorbox;bad2.pdf=errorbox");

  auto program = StartRun(L"pl-e2e-errorbox");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 300000);
  const std::uint64_t done = GetTickCount64();
  EXPECT_EQ(program->StatusText(), L"Done!");

  // At most this many Alt+F4 reach a viewer whose save failed: the
  // sequence's one, then one a round for the box, the dialog, the window,
  // and a spare; never the 52 of a viewer that does not close.
  constexpr int kHandful = 6;
  const std::vector<ViewerEvent> log = Log();
  std::wstring expected = L"2 of 3 PDF files were not re-saved:";
  for (const std::wstring& file : order) {
    const bool fails = !file.ends_with(L"\\plain.pdf");
    DWORD pid = 0;
    for (const ViewerEvent& e : log) {
      if (e.event == "start" && e.detail == Utf8(file)) pid = e.pid;
    }
    ASSERT_NE(pid, 0U) << "no viewer for " << Utf8(file);
    const std::vector<std::string> events = EventsOf(log, pid);
    const int alt_f4 = KeysOf(events, "Alt+F4");
    std::printf("%s: %d Alt+F4, %d error boxes\n", Utf8(file).c_str(), alt_f4,
                CountOf(events, "dialog Error"));
    EXPECT_LE(alt_f4, kHandful) << Utf8(file);
    EXPECT_EQ(CountOf(events, "dialog Error") > 0, fails) << Utf8(file);
    for (const char* end : {"closed", "exit"}) {
      EXPECT_TRUE(std::any_of(
          log.begin(), log.end(),
          [&](const ViewerEvent& e) { return e.pid == pid && e.event == end && e.ms <= done; }))
          << Utf8(file) << ": no \"" << end << "\" before \"Done!\"";
    }
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), fails ? 0 : 1) << Utf8(file);
    if (fails) expected += L"\n" + file;
  }
  EXPECT_EQ(TakeWarning(*program, 30000), expected);
  PrintTimePerFile(order);
}

// A viewer on a Windows in another language: its dialogs come up as
// "Speichern unter" and "Speichern unter bestätigen", and each is answered
// as the English ones are.
TEST_F(EndToEnd, DialogsTitledInAnotherLanguageAreAnsweredAsInEnglish) {
  ResaveEachOnce(L"pl-e2e-german", {L"eins.pdf", L"zwei.pdf"}, L"*=german");
  EXPECT_EQ(DetailsOf(Log(), "dialog"),
            (std::vector<std::string>{"Speichern unter", "Speichern unter best\u00E4tigen",
                                      "Speichern unter", "Speichern unter best\u00E4tigen"}));
}

// The system's newer Save As (IFileSaveDialog), with the system's own
// question before it replaces the file: under Wine 8 that question is
// titled like the dialog and has Yes focused, so Enter alone answers it yes
// and no Left goes.
TEST_F(EndToEnd, TheSystemsNewerSaveAsAndItsOverwriteQuestionAreAnsweredYes) {
  const std::vector<std::wstring> order =
      ResaveEachOnce(L"pl-e2e-filedialog", kFourFiles, L"*=filedialog");
  ASSERT_EQ(order.size(), 4U);
  ExpectEachViewer(Log(), order, [](const std::vector<std::string>& all, const auto& events) {
    const std::vector<std::string> keys = KeysWithoutTheLastEnter(all);
    std::printf("keys: ");
    for (const std::string& key : all) std::printf("\"%s\" ", key.c_str());
    std::printf("\n");
    ASSERT_EQ(keys.size(), 4U);
    EXPECT_EQ(keys[0], "main Ctrl+Shift+S");
    // The dialog's Enter and the question's, each into a window of the dialog's.
    for (const std::string& key : {keys[1], keys[2]}) {
      EXPECT_TRUE(key.ends_with(" Enter") && !key.starts_with("main ")) << key;
    }
    EXPECT_EQ(keys[3], "main Alt+F4");
    EXPECT_EQ(CountOf(events, "wrote"), 1);
  });
}

// A viewer's own overwrite question, titled like the viewer, with Yes first
// and the default and buttons of the viewer's own ids: answered yes with its
// Enter alone.
TEST_F(EndToEnd, AViewersOwnOverwriteQuestionWithYesAsItsDefaultIsAnsweredYes) {
  const std::vector<std::wstring> order =
      ResaveEachOnce(L"pl-e2e-yesdefault", kFourFiles, L"*=yesdefault");
  ASSERT_EQ(order.size(), 4U);
  ExpectEachViewer(Log(), order, [](const std::vector<std::string>& keys, const auto& events) {
    EXPECT_EQ(KeysWithoutTheLastEnter(keys),
              (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Test Viewer Enter",
                                        "main Alt+F4"}));
    EXPECT_EQ(CountOf(events, "answered Yes"), 1);
    EXPECT_EQ(CountOf(events, "answered"), 1);
  });
}

namespace {

// A viewer that asks whether to save the changes before it closes ("Save
// changes to one.pdf before closing?", Yes, No, Cancel, Yes the default),
// once or at every close: its file re-saved, the run moves the focus to No
// and presses it, and the viewer closes without saving again, after one
// Alt+F4 and not the 52 of a viewer that does not close.
void ExpectToldNo(const std::vector<ViewerEvent>& log, const std::vector<std::wstring>& order) {
  ExpectEachViewer(log, order, [](const std::vector<std::string>& keys, const auto& events) {
    EXPECT_EQ(CountOf(events, "dialog close question"), 1);
    EXPECT_EQ(CountOf(events, "answered No"), 1);
    EXPECT_EQ(CountOf(events, "answered"), 2) << "the overwrite question's Yes, the No";
    EXPECT_EQ(CountOf(events, "wrote"), 1) << "saved again";
    EXPECT_EQ(KeysOf(events, "Alt+F4"), 1);
    // The sequence as ever, then in the question a Right or more from Yes
    // to No, and its Enter.
    const auto close = std::find(keys.begin(), keys.end(), "main Alt+F4");
    ASSERT_NE(close, keys.end());
    EXPECT_EQ(
        KeysWithoutTheLastEnter(std::vector<std::string>(keys.begin(), close + 1)),
        (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Confirm Save As Left",
                                  "Confirm Save As Enter", "main Alt+F4"}));
    const std::vector<std::string> answer(close + 1, keys.end());
    ASSERT_GE(answer.size(), 2U);
    EXPECT_EQ(answer.back(), "Test Viewer Enter");
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) EXPECT_EQ(answer[i], "Test Viewer Right");
  });
}

}  // namespace

TEST_F(EndToEnd, AViewerThatAsksBeforeItsFirstCloseIsToldNoAndCloses) {
  ExpectToldNo(Log(), ResaveEachOnce(L"pl-e2e-askonce", kFourFiles, L"*=askonce"));
}

TEST_F(EndToEnd, AViewerThatAsksAtEveryCloseIsToldNoAndCloses) {
  ExpectToldNo(Log(), ResaveEachOnce(L"pl-e2e-askalways", kFourFiles, L"*=askalways"));
}

}  // namespace pagelift::e2e

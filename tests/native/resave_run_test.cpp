#include "app/resave_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/error.h"
#include "tests/fakes/fake_resave_platform.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using Lines = std::vector<std::string>;

struct ResaveRunTest : ::testing::Test {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;

  void FolderWith(int count) { platform.PickFolderWith(count); }
  void Run() { RunResave(platform, view, cancel_requested); }

  Lines Matching(const std::string& what) const {
    Lines out;
    for (const std::string& line : platform.timeline) {
      if (line.find(what) != std::string::npos) out.push_back(line);
    }
    return out;
  }
  std::string LastTime() const {
    const std::string& last = platform.timeline.back();
    return last.substr(0, last.find(' '));
  }
};

TEST_F(ResaveRunTest, OneFileWhenEveryWindowComesAtOnce) {
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\report.pdf"};
  Run();
  EXPECT_EQ(platform.timeline, (Lines{
                                   "0 pick",
                                   "0 list C:\\t",
                                   "0 status Working ...",
                                   "0 max 1",
                                   "0 position 0",
                                   "0 open C:\\t\\report.pdf",
                                   "0 size C:\\t\\report.pdf",
                                   "0 pump",
                                   "1000 poll report: found",
                                   "2500 keys ^+S > report.pdf - Viewer",
                                   "2500 pump",
                                   "3500 poll Save As: found",
                                   "5000 keys ~ > Save As",
                                   "5000 pump",
                                   "5600 poll Confirm Save As: found",
                                   "6600 keys {LEFT} > Confirm Save As",
                                   "7100 keys ~ > Confirm Save As",
                                   "7100 saved C:\\t\\report.pdf",
                                   "7600 keys ~ > report.pdf - Viewer",
                                   "9100 keys %{F4} > report.pdf - Viewer",
                                   "9100 closed report.pdf - Viewer",
                                   "10100 poll report: none",
                                   "10100 position 1",
                                   "10100 status Done!",
                               }));
}

TEST_F(ResaveRunTest, ALargerFileGetsLongerToSave) {
  FolderWith(1);
  platform.sizes[u"C:\\t\\f1.pdf"] = 10'000'000;  // 5000 ms
  Run();
  EXPECT_EQ(Matching("%{F4}"), Lines{"12600 keys %{F4} > f1.pdf - Viewer"});
  EXPECT_EQ(LastTime(), "13600");
}

TEST_F(ResaveRunTest, AViewerThatNeverShowsItsWindow) {
  FolderWith(1);
  platform.viewer.window_after_ms.reset();
  platform.AddWindow({FakeResavePlatform::Window::Other, u"Notepad", {}});
  platform.SetForegroundTitle(u"Notepad");
  Run();

  const Lines polls = Matching("poll f1");
  ASSERT_EQ(polls.size(), 22U) << "21 in the wait, 1 in the close loop";
  EXPECT_EQ(polls[0], "1000 poll f1: none");
  EXPECT_EQ(polls[20], "21000 poll f1: none");
  EXPECT_EQ(Matching("open"), (Lines{"0 open C:\\t\\f1.pdf", "21000 open C:\\t\\f1.pdf"}));
  EXPECT_EQ(Matching("keys"), (Lines{"24500 keys ^+S > Notepad", "31000 keys ~ > Notepad",
                                     "35000 keys {LEFT} > Notepad", "35500 keys ~ > Notepad",
                                     "36000 keys ~ > Notepad", "37500 keys %{F4} > Notepad"}));
  EXPECT_EQ(Matching("poll Save As").size(), 5U);
  EXPECT_EQ(Matching("poll Confirm").size(), 5U);
  EXPECT_EQ(LastTime(), "38500");
}

TEST_F(ResaveRunTest, NoKeyReachesOurOwnWindowAndThePacingStaysTheSame) {
  // The same viewer that never comes, but with our own window in front.
  FakeResavePlatform other_app;
  FakeProgressView other_view{other_app};
  other_app.picks.emplace_back(u"C:\\t");
  other_app.trees[u"C:\\t"] = {u"C:\\t\\f1.pdf"};
  other_app.viewer.window_after_ms.reset();
  other_app.AddWindow({FakeResavePlatform::Window::Other, u"Notepad", {}});
  other_app.SetForegroundTitle(u"Notepad");
  bool flag = false;
  RunResave(other_app, other_view, flag);

  FolderWith(1);
  platform.viewer.window_after_ms.reset();
  Run();
  EXPECT_TRUE(platform.keys_sent.empty());
  Lines expected;
  for (const std::string& line : other_app.timeline) {
    if (line.find("keys") == std::string::npos) expected.push_back(line);
  }
  EXPECT_EQ(platform.timeline, expected);
}

TEST_F(ResaveRunTest, NoKeyReachesTheDesktop) {
  FolderWith(1);
  platform.viewer.window_after_ms.reset();
  platform.AddWindow({FakeResavePlatform::Window::Desktop, u"Program Manager", {}});
  platform.SetForegroundTitle(u"Program Manager");
  Run();
  EXPECT_TRUE(platform.keys_sent.empty());
  EXPECT_EQ(LastTime(), "38500");
}

TEST_F(ResaveRunTest, KeysWaitForTheViewerAfterTheUserClickedIntoOurWindow) {
  FolderWith(1);
  platform.ForegroundAt(8000, u"Corvitan Pagelift");  // during the pause before the last Enter
  Run();
  for (const std::string& keys : platform.keys_sent) {
    EXPECT_EQ(keys.find("Corvitan"), std::string::npos) << keys;
  }
  // The Alt+F4 of the close loop, after the poll brought the viewer back.
  EXPECT_EQ(Matching("%{F4}"), Lines{"10100 keys %{F4} > f1.pdf - Viewer"});
  EXPECT_EQ(LastTime(), "14100");
}

TEST_F(ResaveRunTest, NeitherOurOwnWindowsNorHiddenOnesAreTakenForTheViewer) {
  // Each viewer shows 2.5 s after its open. Until then a title search would
  // find the hidden About window for a.pdf, the main window for c.pdf and
  // another program's hidden "Default IME" for d.pdf, and play the keys there.
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\a.pdf", u"C:\\t\\c.pdf", u"C:\\t\\d.pdf"};
  platform.AddWindow({FakeResavePlatform::Window::Other, u"Default IME", {}, false});
  platform.viewer.window_after_ms = 2500;
  Run();

  EXPECT_EQ(platform.saved,
            (std::vector<std::u16string>{u"C:\\t\\a.pdf", u"C:\\t\\c.pdf", u"C:\\t\\d.pdf"}));
  for (const char* name : {"a", "c", "d"}) {
    const Lines polls = Matching(std::string("poll ") + name + ":");
    ASSERT_EQ(polls.size(), 4U) << name << ": three in the wait, one in the close loop";
    EXPECT_NE(polls[0].find(": none"), std::string::npos) << polls[0];
    EXPECT_NE(polls[1].find(": none"), std::string::npos) << polls[1];
    EXPECT_NE(polls[2].find(": found"), std::string::npos) << polls[2];
    EXPECT_NE(polls[3].find(": none"), std::string::npos) << "the close loop ends at once";
  }
  for (const std::string& keys : platform.keys_sent) {
    const std::string target = keys.substr(keys.find(" > ") + 3);
    EXPECT_TRUE(target.ends_with(".pdf - Viewer") || target == "Save As" ||
                target == "Confirm Save As")
        << keys;
  }
  EXPECT_EQ(Matching("keys %{F4}").size(), 3U) << "one Alt+F4 a file, each to its viewer";
}

// Another program's document of the same name, open before the run, while
// the viewer takes 2.5 s to show its window.
TEST_F(ResaveRunTest, AWindowThatMatchedBeforeTheOpenIsNeverTheViewer) {
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\REPORT.PDF"};
  platform.AddWindow({FakeResavePlatform::Window::Other, u"Report.docx - Writer", {}});
  platform.viewer.window_after_ms = 2500;
  Run();

  EXPECT_EQ(platform.saved, std::vector<std::u16string>{u"C:\\t\\REPORT.PDF"});
  EXPECT_EQ(Matching("poll REPORT:"),
            (Lines{"1000 poll REPORT: none", "2000 poll REPORT: none", "3000 poll REPORT: found",
                   "12100 poll REPORT: none"}));
  for (const std::u16string& title : platform.activated) {
    EXPECT_NE(title, u"Report.docx - Writer") << "the bystander was brought to the front";
  }
  for (const std::string& keys : platform.keys_sent) {
    EXPECT_EQ(keys.find("Report.docx"), std::string::npos) << keys;
  }
}

TEST_F(ResaveRunTest, AViewerThatRetitlesItsOneWindowIsFound) {
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\new.pdf"};
  platform.AddWindow({FakeResavePlatform::Window::Viewer, u"old.pdf - Viewer", u"C:\\old.pdf"});
  platform.viewer.reuses_window = true;
  platform.viewer.window_after_ms = 1500;
  Run();

  EXPECT_EQ(Matching("retitled"), Lines{"2000 retitled old.pdf - Viewer > new.pdf - Viewer"});
  EXPECT_EQ(Matching("poll new:").front(), "1000 poll new: none");
  EXPECT_EQ(Matching("poll new:")[1], "2000 poll new: found");
  EXPECT_EQ(platform.saved, std::vector<std::u16string>{u"C:\\t\\new.pdf"});
}

TEST_F(ResaveRunTest, AViewerLeftOpenByAFileIsNotTheNextOnesOfTheSameName) {
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\f1.pdf", u"C:\\t\\sub\\f1.pdf"};
  platform.viewer.closes = false;  // each refuses its 52 Alt+F4
  platform.viewer.window_after_ms = 2500;
  Run();

  EXPECT_EQ(platform.saved, (std::vector<std::u16string>{u"C:\\t\\f1.pdf", u"C:\\t\\sub\\f1.pdf"}));
  const Lines second = Matching("keys ^+S");
  ASSERT_EQ(second.size(), 2U);
  EXPECT_EQ(second[1], "220600 keys ^+S > f1.pdf - Viewer")
      << "the second file waits for its own window, 2.5 s after its open";
}

TEST_F(ResaveRunTest, AFileTheViewerDidNotWriteIsNamedAfterDone) {
  FolderWith(3);
  platform.viewer.no_window_for = {u"C:\\t\\f2.pdf"};
  Run();
  EXPECT_EQ(platform.saved.size(), 2U);
  EXPECT_EQ(Matching("warning").size(), 1U);
  ASSERT_EQ(view.warnings, std::vector<std::u16string>{u"1 of 3 PDF files were not re-saved:\n"
                                                       u"C:\\t\\f2.pdf"});
  const Lines& t = platform.timeline;
  ASSERT_GE(t.size(), 2U);
  EXPECT_NE(t[t.size() - 2].find("status Done!"), std::string::npos) << "Done! comes first";
  EXPECT_NE(t.back().find("warning 1 of 3"), std::string::npos);
}

TEST_F(ResaveRunTest, ACancelledRunWarnsOnlyOfTheFilesItOpened) {
  const auto paths = [](std::initializer_list<int> numbers) {
    std::u16string text;
    for (int n : numbers) text += u"\nC:\\t\\f" + std::u16string(1, char16_t(u'0' + n)) + u".pdf";
    return text;
  };
  // Cancelled during the second of five files whose viewer never shows: the
  // three never opened are not counted.
  FolderWith(5);
  platform.viewer.window_after_ms.reset();
  platform.ClickAt(40000, [&] { RequestCancel(view, cancel_requested); });
  Run();
  EXPECT_EQ(platform.opens, 4) << "two files, each opened twice";
  EXPECT_EQ(view.warnings,
            std::vector<std::u16string>{u"2 of 2 PDF files were not re-saved:" + paths({1, 2})});
}

TEST_F(ResaveRunTest, AFileGoneByTheEndCountsAsNotResaved) {
  FolderWith(3);
  // Deleted while the third file is being worked on, after its own re-save.
  platform.ClickAt(21000, [&] { platform.gone.insert(u"C:\\t\\f1.pdf"); });
  Run();
  EXPECT_EQ(platform.saved.size(), 3U);
  EXPECT_EQ(view.warnings,
            std::vector<std::u16string>{u"1 of 3 PDF files were not re-saved:\nC:\\t\\f1.pdf"});
}

TEST_F(ResaveRunTest, TheWarningNamesTwentyFilesAndCountsTheRest) {
  platform.picks.emplace_back(u"C:\\t");
  std::u16string expected = u"23 of 23 PDF files were not re-saved:";
  for (int i = 1; i <= 23; ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string path =
        u"C:\\t\\n" + std::u16string(digits.begin(), digits.end()) + u".pdf";
    platform.trees[u"C:\\t"].push_back(path);
    if (i <= 20) expected += u"\n" + path;
  }
  expected += u"\nand 3 more.";
  platform.viewer.window_after_ms.reset();
  Run();
  EXPECT_EQ(view.warnings, std::vector<std::u16string>{expected});
}

TEST_F(ResaveRunTest, DialogsThatNeverAppear) {
  FolderWith(1);
  platform.viewer.shows_dialogs = false;
  Run();
  EXPECT_EQ(Matching("poll Save As").size(), 5U);
  EXPECT_EQ(Matching("poll Confirm Save As").size(), 5U);
  EXPECT_EQ(Matching("poll Save As").back(), "7500 poll Save As: none");
  EXPECT_EQ(Matching("poll Confirm Save As").back(), "12000 poll Confirm Save As: none");
  EXPECT_TRUE(platform.saved.empty());
  EXPECT_EQ(LastTime(), "16500");
}

TEST_F(ResaveRunTest, AViewerThatNeverCloses) {
  FolderWith(2);
  platform.viewer.closes = false;
  Run();
  const Lines alt_f4 = Matching("keys %{F4} > f1.pdf");
  ASSERT_EQ(alt_f4.size(), 52U) << "the sequence's own and 51 in the close loop";
  EXPECT_EQ(alt_f4[1], "10100 keys %{F4} > f1.pdf - Viewer");
  EXPECT_EQ(alt_f4[2], "14100 keys %{F4} > f1.pdf - Viewer");
  EXPECT_EQ(alt_f4[51], "210100 keys %{F4} > f1.pdf - Viewer");
  EXPECT_EQ(Matching("poll f1").size(), 1U + 52U);
  EXPECT_EQ(Matching("open C:\\t\\f2.pdf"), Lines{"214100 open C:\\t\\f2.pdf"});
}

TEST_F(ResaveRunTest, StatusAndProgressInTheirOrder) {
  FolderWith(3);
  view.position = 9;
  Run();
  const Lines writes = [&] {
    Lines out;
    for (const std::string& line : platform.timeline) {
      if (line.find(" status ") != std::string::npos || line.find(" max ") != std::string::npos ||
          line.find(" position ") != std::string::npos || line.find(" open ") != std::string::npos)
        out.push_back(line.substr(line.find(' ') + 1));
    }
    return out;
  }();
  EXPECT_EQ(writes, (Lines{"status Working ...", "max 3", "position 0", "open C:\\t\\f1.pdf",
                           "position 1", "open C:\\t\\f2.pdf", "position 2", "open C:\\t\\f3.pdf",
                           "position 3", "status Done!"}));
  EXPECT_EQ(platform.saved.size(), 3U);
  EXPECT_TRUE(view.warnings.empty()) << "every file was re-saved";
}

TEST_F(ResaveRunTest, CancelDuringTheWindowWaitOfTheSecondFile) {
  FolderWith(5);
  platform.ClickAt(10100, [&] { RequestCancel(view, cancel_requested); });
  Run();
  EXPECT_EQ(Matching("Canceling"), Lines{"10100 status Canceling ..."});
  EXPECT_EQ(platform.opens, 2);
  EXPECT_EQ(view.position, 2);
  EXPECT_EQ(view.status, u"Done!");
}

TEST_F(ResaveRunTest, ACancelClickDuringASettlePauseWaitsForTheNextPump) {
  FolderWith(5);
  platform.ClickAt(18000, [&] { RequestCancel(view, cancel_requested); });
  Run();
  EXPECT_EQ(Matching("Canceling"), Lines{"20200 status Canceling ..."});
  EXPECT_EQ(Matching("open").back(), "20200 open C:\\t\\f3.pdf");
  EXPECT_EQ(platform.saved.size(), 3U);
  EXPECT_EQ(view.position, 3);
  EXPECT_EQ(view.status, u"Done!");
}

TEST_F(ResaveRunTest, ACancelWhileIdleDoesNotStopTheNextRun) {
  FolderWith(5);
  RequestCancel(view, cancel_requested);
  EXPECT_EQ(view.status, u"Canceling ...");
  Run();
  EXPECT_FALSE(cancel_requested);
  EXPECT_EQ(view.position, 5);
  EXPECT_EQ(platform.saved.size(), 5U);
}

TEST_F(ResaveRunTest, ASecondGoRunsCompletelyInsideTheFirst) {
  platform.picks = {u"C:\\outer", u"C:\\inner"};
  platform.trees[u"C:\\outer"] = {u"C:\\outer\\o1.pdf", u"C:\\outer\\o2.pdf"};
  platform.trees[u"C:\\inner"] = {u"C:\\inner\\i1.pdf", u"C:\\inner\\i2.pdf"};
  platform.ClickAt(0, [&] { Run(); });
  Run();
  EXPECT_EQ(platform.saved,
            (std::vector<std::u16string>{u"C:\\inner\\i1.pdf", u"C:\\inner\\i2.pdf",
                                         u"C:\\outer\\o1.pdf", u"C:\\outer\\o2.pdf"}));
  Lines writes;
  for (const std::string& line : platform.timeline) {
    for (const char* what : {" status ", " max ", " position "}) {
      if (line.find(what) != std::string::npos) writes.push_back(line.substr(line.find(' ') + 1));
    }
  }
  EXPECT_EQ(writes, (Lines{"status Working ...", "max 2", "position 0",  // outer
                           "status Working ...", "max 2", "position 0",  // inner
                           "position 1", "position 2", "status Done!",   // inner ends
                           "position 3", "position 4", "status Done!"}));
}

TEST_F(ResaveRunTest, AnEmptyTreeOnlySaysDone) {
  platform.picks.emplace_back(u"C:\\empty");
  platform.trees[u"C:\\empty"] = {};
  view.max = 7;
  view.position = 4;
  cancel_requested = true;
  Run();
  EXPECT_EQ(platform.timeline, (Lines{"0 pick", "0 list C:\\empty", "0 status Done!"}));
  EXPECT_EQ(view.max, 7);
  EXPECT_EQ(view.position, 4);
  EXPECT_FALSE(cancel_requested) << "a run that got a listing clears the flag";
}

TEST_F(ResaveRunTest, ACancelledPickerChangesNothing) {
  view.status = u"before";
  cancel_requested = true;
  Run();  // no folder picked
  EXPECT_EQ(platform.timeline, Lines{"0 pick"});
  EXPECT_EQ(view.status, u"before");
  EXPECT_TRUE(cancel_requested);
}

TEST_F(ResaveRunTest, AListingErrorPassesOutAndChangesNothing) {
  platform.picks.emplace_back(u"C:\\long");
  platform.listing_errors[u"C:\\long"] = u"The specified path is too long";
  view.status = u"before";
  cancel_requested = true;
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), u"The specified path is too long");
  }
  EXPECT_EQ(view.status, u"before");
  EXPECT_TRUE(cancel_requested);
  EXPECT_EQ(platform.opens, 0);
}

}  // namespace
}  // namespace pagelift

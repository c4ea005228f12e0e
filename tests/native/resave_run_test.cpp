// The re-save run in virtual time: its per-file sequence, its end and the
// box after it, cancelling and closing, and the folder it is given.
#include "run/resave_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/error.h"
#include "base/utf8.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

// With every window there at its first poll, a 1000-byte file takes 10100 ms, so the files of a
// longer run open at 0, 10100 and 20200; click times in the tests below fall against these marks.
// The keys are in SendKeys notation: ^+S is Ctrl+Shift+S, ~ is Enter and %{F4} is Alt+F4. The
// whole timeline is compared, so an added poll, key or pause fails here.
TEST_F(ResaveRunTest, OneFileWhenEveryWindowComesAtOnce) {
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\report.pdf"};
  Run();
  EXPECT_EQ(platform.timeline,
            (Lines{
                "0 pick",
                "0 status Listing ...",
                "0 list C:\\t",
                "0 status Working ...",
                "0 max 1",
                "0 position 0",
                "0 open C:\\t\\report.pdf",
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
                std::string("10100 summary 1 of 1 PDF file was re-saved: ") +
                    "1000\u00A0bytes before, 1000\u00A0bytes now, the same size.",
            }));
}

TEST_F(ResaveRunTest, ALargerFileGetsLongerToSave) {
  FolderWith(1);
  platform.sizes[u"C:\\t\\f1.pdf"] = 10'000'000;  // 5000 ms
  Run();
  // The last Enter goes out at 7600 as for a small file; the pause before Alt+F4 grows from 1500
  // to 5000 ms, so that key falls at 12600 and the check that the window has gone at 13600.
  EXPECT_EQ(Matching("%{F4}"), Lines{"12600 keys %{F4} > f1.pdf - Viewer"});
  EXPECT_EQ(LastTime(), "13600");
}

TEST_F(ResaveRunTest, AFileTheViewerDidNotWriteIsNamedAfterDone) {
  FolderWith(3);
  platform.viewer.no_window_for = {u"C:\\t\\f2.pdf"};
  Run();
  EXPECT_EQ(platform.saved.size(), 2U);
  EXPECT_EQ(Matching("warning").size(), 1U);
  // The sizes cover the re-saved files alone: two of 1000 bytes are 2000 bytes, or 1.95 KB.
  ASSERT_EQ(view.warnings, std::vector<std::u16string>{
                               u"2 of 3 PDF files were re-saved: 1.95\u00A0KB before, 1.95\u00A0KB "
                               u"now, the same size.\n\n"
                               u"1 of 3 PDF files was not re-saved:\n"
                               u"C:\\t\\f2.pdf"});
  EXPECT_TRUE(view.summaries.empty()) << "one box, the warning";
  const Lines& t = platform.timeline;
  ASSERT_GE(t.size(), 2U);
  EXPECT_NE(t[t.size() - 2].find("status Done!"), std::string::npos) << "Done! comes first";
  EXPECT_NE(t.back().find("warning 2 of 3"), std::string::npos);
}

// Every file re-saved: one information box after "Done!", with the files'
// sizes before their open and at the end.
TEST(ResaveRunEnd, TheBoxSaysHowManyWereReSavedAndWhatTheyWeighNow) {
  // The box adds up two equal files. Sizes are cut to three digits, not rounded: 2 x 300000 bytes
  // is 585.9 KB and shows as 585. The percentage is rounded: from 1048576 to 600000 bytes is 42.8%
  // less and shows as 43%. The last row goes from 1023 KB to 1024 KB, about 0.1%, which is put in
  // words rather than as 0%.
  const struct {
    const char* name = nullptr;
    std::int64_t before = 0, after = 0;  // each of two files
    const char* text = nullptr;
  } cases[] = {
      {"smaller", std::int64_t{512} * 1024, 300000,
       "2 of 2 PDF files were re-saved: 1.00\u00A0MB before, 585\u00A0KB now, 43% smaller."},
      {"larger, as the test viewer makes them", 1000, 1060,
       "2 of 2 PDF files were re-saved: 1.95\u00A0KB before, 2.07\u00A0KB now, 6% larger."},
      {"the same size, written anew", 1000, 1000,
       "2 of 2 PDF files were re-saved: 1.95\u00A0KB before, 1.95\u00A0KB now, the same size."},
      {"across a unit, by a byte", std::int64_t{1023} * 512, std::int64_t{1024} * 512,
       "2 of 2 PDF files were re-saved: 1023\u00A0KB before, 1.00\u00A0MB now, less than 1% "
       "larger."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeResavePlatform platform;
    testing::FakeProgressView view{platform};
    bool cancel_requested = false;
    platform.PickFolderWith(2);
    for (const char16_t* file : {u"C:\\t\\f1.pdf", u"C:\\t\\f2.pdf"}) {
      platform.sizes[file] = c.before;
      platform.sizes_after_save[file] = c.after;
    }
    RunResave(platform, view, cancel_requested);
    EXPECT_TRUE(view.warnings.empty());
    ASSERT_EQ(view.summaries.size(), 1U);
    EXPECT_EQ(ToUtf8(view.summaries[0]), c.text);
    const Lines& t = platform.timeline;
    // Stops the test before t.size() - 2 can wrap below zero on a short timeline.
    ASSERT_GE(t.size(), 2U);
    EXPECT_NE(t[t.size() - 2].find("status Done!"), std::string::npos) << "Done! comes first";
  }
}

// Closing the main window during a run is a cancel: the run ends after the
// current file, and the program goes at its end; the box comes only to name
// files that were not re-saved. Closed while the tree is listed, nothing is
// asked or opened.
TEST_F(ResaveRunTest, ClosingDuringTheRunEndsItAfterTheCurrentFile) {
  FolderWith(3);
  platform.viewer.no_window_for = {u"C:\\t\\f1.pdf"};
  platform.ClickAt(5000, [&] {
    view.closing = true;
    RequestClose(view, cancel_requested);
  });
  Run();
  EXPECT_EQ(platform.opens, 2) << "f1 twice, the others never";
  // The line is looked for with its time: the wait for a window lets the click in at once, at 5000
  // ms, not at the end of the file.
  EXPECT_NE(
      std::find(platform.timeline.begin(), platform.timeline.end(), "5000 status Closing ..."),
      platform.timeline.end());
  EXPECT_TRUE(view.summaries.empty());
  // The total is the one file opened, not the three listed; the other two are counted apart as
  // left unopened.
  EXPECT_EQ(view.warnings, std::vector<std::u16string>{u"0 of 1 PDF file was re-saved.\n"
                                                       u"The run was canceled with 2 files left "
                                                       u"unopened.\n\n"
                                                       u"1 of 1 PDF file was not re-saved:\n"
                                                       u"C:\\t\\f1.pdf"});

  // The same close with a viewer that works: f1 is finished after the click, and as no opened file
  // was missed, neither box comes. The runs of this test share cancel_requested; a run clears it
  // once it has its listing, so what an earlier close left there does not keep f1 from being
  // opened.
  testing::FakeResavePlatform saved;
  testing::FakeProgressView closed{saved};
  saved.PickFolderWith(3);
  saved.ClickAt(5000, [&] {
    closed.closing = true;
    RequestClose(closed, cancel_requested);
  });
  RunResave(saved, closed, cancel_requested);
  EXPECT_EQ(saved.saved, std::vector<std::u16string>{u"C:\\t\\f1.pdf"});
  EXPECT_TRUE(closed.summaries.empty());
  EXPECT_TRUE(closed.warnings.empty());

  testing::FakeResavePlatform listed;
  testing::FakeProgressView before{listed};
  // RequestClose is not called here: closing alone, set before the run starts, has to keep it from
  // opening a file.
  before.closing = true;
  listed.PickFolderWith(3);
  RunResave(listed, before, cancel_requested);
  EXPECT_EQ(listed.opens, 0);
  EXPECT_TRUE(before.questions.empty());
}

TEST_F(ResaveRunTest, ACancelledRunWarnsOnlyOfTheFilesItOpened) {
  // A number becomes a single character, so this serves 1 to 9 alone.
  const auto paths = [](std::initializer_list<int> numbers) {
    std::u16string text;
    for (int n : numbers) text += u"\nC:\\t\\f" + std::u16string(1, char16_t(u'0' + n)) + u".pdf";
    return text;
  };
  // Cancelled during the second of five files whose viewer never shows: the
  // three never opened are not counted.
  FolderWith(5);
  // No window ever shows, so a file is opened a second time before it is given up. Three such
  // files in a row end a run by themselves, so the cancel has to come before the third.
  platform.viewer.window_after_ms.reset();
  platform.ClickAt(40000, [&] { RequestCancel(view, cancel_requested); });
  Run();
  EXPECT_EQ(platform.opens, 4) << "two files, each opened twice";
  EXPECT_EQ(view.warnings,
            std::vector<std::u16string>{u"0 of 2 PDF files were re-saved.\n"
                                        u"The run was canceled with 3 files left unopened.\n\n"
                                        u"2 of 2 PDF files were not re-saved:" +
                                        paths({1, 2})});
}

TEST_F(ResaveRunTest, AFileGoneByTheEndCountsAsNotResaved) {
  // The third file opens at 20200 ms, so a click at 21000 falls after f1 was written and before
  // the run's last look at the files.
  FolderWith(3);
  // Deleted while the third file is being worked on, after its own re-save.
  platform.ClickAt(21000, [&] { platform.gone.insert(u"C:\\t\\f1.pdf"); });
  Run();
  // The re-save of f1 did take place, so saved still holds three; the box goes by what is there at
  // the end and leaves f1 out of the sizes too.
  EXPECT_EQ(platform.saved.size(), 3U);
  EXPECT_EQ(view.warnings, std::vector<std::u16string>{
                               u"2 of 3 PDF files were re-saved: 1.95\u00A0KB before, 1.95\u00A0KB "
                               u"now, the same size.\n\n"
                               u"1 of 3 PDF files was not re-saved:\nC:\\t\\f1.pdf"});
}

// A viewer without Save As: each file's window comes, and nothing is written.
TEST_F(ResaveRunTest, TheWarningNamesTwentyFilesAndCountsTheRest) {
  platform.picks.emplace_back(u"C:\\t");
  std::u16string expected =
      u"0 of 23 PDF files were re-saved.\n\n23 of 23 PDF files were not re-saved:";
  for (int i = 1; i <= 23; ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string path =
        u"C:\\t\\n" + std::u16string(digits.begin(), digits.end()) + u".pdf";
    platform.trees[u"C:\\t"].push_back(path);
    // Twenty paths are listed, in the order of the tree; 21 to 23 go into the count below.
    if (i <= 20) expected += u"\n" + path;
  }
  expected += u"\nand 3 more.";
  // The viewer's windows still come, so the run is not stopped as it is after three files without
  // a viewer, and all 23 are tried.
  platform.viewer.shows_dialogs = false;
  Run();
  EXPECT_EQ(view.warnings, std::vector<std::u16string>{expected});
}

// No Save As after Ctrl+Shift+S, nor after it once more: the keys meant for
// the Save As and the confirmation are not typed, and the file is closed.
TEST_F(ResaveRunTest, ASaveAsThatNeverComesGetsNoEnterAndTheFileIsClosed) {
  FolderWith(1);
  platform.viewer.shows_dialogs = false;
  Run();
  // The Ctrl+Shift+S at 2500 ms gets 5000 ms of polling, and the second at 7500 as much again: ten
  // polls in all. Alt+F4 follows at 12500 without the pause for saving.
  EXPECT_EQ(Matching("keys "),
            (Lines{"2500 keys ^+S > f1.pdf - Viewer", "7500 keys ^+S > f1.pdf - Viewer",
                   "12500 keys %{F4} > f1.pdf - Viewer"}));
  EXPECT_EQ(Matching("poll Save As").size(), 10U);
  EXPECT_TRUE(Matching("poll Confirm Save As").empty());
  EXPECT_TRUE(platform.saved.empty());
  EXPECT_EQ(LastTime(), "13500");
  EXPECT_EQ(view.warnings.size(), 1U);
}

// A file the shell refuses (a path too long, say) gets no wait, no key and
// no second open; the run goes on with the next file, and the end names it
// with the shell's reason. No viewer came for it, but through no fault of
// the viewer's: the files in a row without one are counted on past it.
TEST_F(ResaveRunTest, AFileTheShellRefusesIsNamedWithWhyAndTheRunGoesOn) {
  FolderWith(3);
  platform.refused[u"C:\\t\\f2.pdf"] = {3, u"The system cannot find the path specified."};
  Run();
  EXPECT_EQ(Matching("C:\\t\\f2.pdf"), Lines{"10100 open C:\\t\\f2.pdf refused"});
  // Polls and keys name the window, not the path, so the shorter text is searched for as well; it
  // would also find a poll for f2.
  EXPECT_EQ(Matching("f2"), Lines{"10100 open C:\\t\\f2.pdf refused"})
      << "waited for or typed into";
  // The same 10100 ms as the refusal: no time passes between the two.
  EXPECT_EQ(Matching("open C:\\t\\f3.pdf"), Lines{"10100 open C:\\t\\f3.pdf"});
  EXPECT_EQ(platform.saved, (std::vector<std::u16string>{u"C:\\t\\f1.pdf", u"C:\\t\\f3.pdf"}));
  // The shell's sentence loses its full stop inside the brackets.
  EXPECT_EQ(view.warnings,
            std::vector<std::u16string>{
                u"2 of 3 PDF files were re-saved: 1.95\u00A0KB before, 1.95\u00A0KB now, the same "
                u"size.\n\n1 of 3 PDF files was not re-saved:\nC:\\t\\f2.pdf (could not be opened: "
                u"The system cannot find the path specified)"});

  // Tells three ways of counting apart. Were f2 counted, f1, f2 and f3 would stop the run before
  // f4; were the count started anew at f2, f3 and f4 would make two and f5 would be opened.
  // Passing over f2 gives f1, f3 and f4: f4 is opened, twice, and f5 is not.
  testing::FakeResavePlatform streak;
  testing::FakeProgressView shown{streak};
  streak.PickFolderWith(5);
  streak.viewer.window_after_ms.reset();
  // For code 206 the box has its own words in place of the shell's, as checked below.
  streak.refused[u"C:\\t\\f2.pdf"] = {206, u"The filename or extension is too long."};
  RunResave(streak, shown, cancel_requested);
  EXPECT_EQ(testing::LinesWith(streak.timeline, "open C:\\t\\f5.pdf"), Lines{})
      << "f1, f3 and f4 without a viewer stop the run";
  EXPECT_EQ(testing::LinesWith(streak.timeline, "open C:\\t\\f4.pdf").size(), 2U);
  ASSERT_EQ(shown.warnings.size(), 1U);
  EXPECT_NE(
      shown.warnings[0].find(u"\nC:\\t\\f2.pdf (could not be opened: the path is too long)\n"),
      std::u16string::npos)
      << ToUtf8(shown.warnings[0]);
}

TEST_F(ResaveRunTest, AViewerThatNeverCloses) {
  FolderWith(2);
  platform.viewer.closes = false;
  Run();
  const Lines alt_f4 = Matching("keys %{F4} > f1.pdf");
  // Stops here on a short list, as the lines below read up to index 51. Index 0 is the sequence's
  // own key at 9100 ms; the loop's keys go out 4000 ms apart from 10100, the last at 10100 + 50 x
  // 4000 = 210100.
  ASSERT_EQ(alt_f4.size(), 52U) << "the sequence's own and 51 in the close loop";
  EXPECT_EQ(alt_f4[1], "10100 keys %{F4} > f1.pdf - Viewer");
  EXPECT_EQ(alt_f4[2], "14100 keys %{F4} > f1.pdf - Viewer");
  EXPECT_EQ(alt_f4[51], "210100 keys %{F4} > f1.pdf - Viewer");
  // One poll finds the window after the open; the loop polls before each of its 51 keys and once
  // more after the last, at 214100 ms, when the run gives f1 up and opens f2.
  EXPECT_EQ(Matching("poll f1").size(), 1U + 52U);
  EXPECT_EQ(Matching("open C:\\t\\f2.pdf"), Lines{"214100 open C:\\t\\f2.pdf"});
}

TEST_F(ResaveRunTest, StatusAndProgressInTheirOrder) {
  FolderWith(3);
  // Stands for what an earlier run left, so the position 0 below has to be written by this one.
  view.position = 9;
  Run();
  // Keeps four kinds of line and cuts off the time, so that the order is compared and not the
  // pace. The spaces around the words keep them from matching inside a path or a longer word.
  const Lines writes = [&] {
    Lines out;
    for (const std::string& line : platform.timeline) {
      if (line.find(" status ") != std::string::npos || line.find(" max ") != std::string::npos ||
          line.find(" position ") != std::string::npos || line.find(" open ") != std::string::npos)
        out.push_back(line.substr(line.find(' ') + 1));
    }
    return out;
  }();
  EXPECT_EQ(writes, (Lines{"status Listing ...", "status Working ...", "max 3", "position 0",
                           "open C:\\t\\f1.pdf", "position 1", "open C:\\t\\f2.pdf", "position 2",
                           "open C:\\t\\f3.pdf", "position 3", "status Done!"}));
  EXPECT_EQ(platform.saved.size(), 3U);
  EXPECT_TRUE(view.warnings.empty()) << "every file was re-saved";
}

TEST_F(ResaveRunTest, CancelDuringTheWindowWaitOfTheSecondFile) {
  FolderWith(5);
  // f2 opens at 10100 ms and messages are pumped at that same time, so the cancel is taken at
  // once; f2 is still carried to its end, and the position counts it.
  platform.ClickAt(10100, [&] { RequestCancel(view, cancel_requested); });
  Run();
  EXPECT_EQ(Matching("Canceling"), Lines{"10100 status Canceling ..."});
  EXPECT_EQ(platform.opens, 2);
  EXPECT_EQ(view.position, 2);
  EXPECT_EQ(view.status, u"Done!");
}

TEST_F(ResaveRunTest, ACancelClickDuringASettlePauseWaitsForTheNextPump) {
  FolderWith(5);
  // f2 opens at 10100 ms, so 18000 is 7900 ms into it, between the last Enter at 7600 and Alt+F4
  // at 9100. That pause does not pump: the click waits until f3 has been opened at 20200, and f3
  // is therefore re-saved as well.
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
  // The request leaves its flag and status behind with no run to act on them; the next run has to
  // clear the flag before its first file, or it would end early.
  RequestCancel(view, cancel_requested);
  EXPECT_EQ(view.status, u"Canceling ...");
  Run();
  EXPECT_FALSE(cancel_requested);
  EXPECT_EQ(view.position, 5);
  EXPECT_EQ(platform.saved.size(), 5U);
}

TEST_F(ResaveRunTest, AnEmptyTreeOnlySaysDone) {
  platform.picks.emplace_back(u"C:\\empty");
  platform.trees[u"C:\\empty"] = {};
  // With nothing to open, the run must leave the bar alone; values other than 0 make a stray reset
  // show.
  view.max = 7;
  view.position = 4;
  cancel_requested = true;
  Run();
  EXPECT_EQ(platform.timeline,
            (Lines{"0 pick", "0 status Listing ...", "0 list C:\\empty", "0 status Done!"}));
  // This message is recorded in the view and leaves no line in the timeline above.
  EXPECT_EQ(view.told,
            std::vector<std::u16string>{u"C:\\empty and its sub-folders hold no PDF files."});
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(view.max, 7);
  EXPECT_EQ(view.position, 4);
  EXPECT_FALSE(cancel_requested) << "a run that got a listing clears the flag";
}

TEST_F(ResaveRunTest, ACancelledPickerChangesNothing) {
  view.status = u"before";
  // Set beforehand to show that a run without a folder does not clear the flag; that waits for a
  // listing.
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
    // Without this, a run that swallowed the error would pass the block unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), u"The specified path is too long");
  }
  // The run has shown "Listing ..." by now, so it has to put the earlier text back before the
  // error leaves it.
  EXPECT_EQ(view.status, u"before");
  EXPECT_TRUE(cancel_requested);
  EXPECT_EQ(platform.opens, 0);
}

}  // namespace
}  // namespace pagelift

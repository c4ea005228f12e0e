// Cancel and close at every moment of a run, in virtual time: at each step
// of a file, no window of the run's is left and the end box counts right;
// during the listing, which shows how many files it found so far, the run
// ends with nothing opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "run/resave_run.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

using testing::LinesWith;
using Window = testing::FakeResavePlatform::Window;

// Three files; the second's turn starts at 10100 ms. With every window
// coming at once its steps are: the window wait (its pump at 10100, its
// poll at 11100), Ctrl+Shift+S at 12600, the Save As wait (13600), its
// Enter at 15100, the confirmation's wait (15700), Left at 16700, Enter at
// 17200 (the save), Enter at 17700, the settle pause, Alt+F4 at 19200.
// The Left, the confirmation's Enter and the last Enter follow the Save
// As's Enter with the front kept: they wait for no pause of the person's, so
// a click just before them lets them go, and the file is saved and closed
// as it would be without it. Where every save fails, the error box takes
// the confirmation's Enter and the Save As the Alt+F4, and the first file's
// close loop takes one round more: the second file starts at 14100, its
// Alt+F4 at 23200 cancels its Save As, and the close loop's first round
// (24200) finds its viewer's window alone.
constexpr std::int64_t kSecondFile = 10100;
constexpr std::int64_t kSecondFileWhenSavesFail = 14100;

// One run in which the person cancels, or closes the main window.
struct StoppedRun {
  testing::FakeResavePlatform platform;
  testing::FakeProgressView view{platform};
  bool cancel_requested = false;
  const bool closing;

  explicit StoppedRun(bool closes) : closing(closes) {}
  // What the click on Cancel, or on the window's close box, does.
  void Stop() {
    if (closing) {
      view.closing = true;
      RequestClose(view, cancel_requested);
    } else {
      RequestCancel(view, cancel_requested);
    }
  }
  void Run() { RunResave(platform, view, cancel_requested); }
};

enum class Outcome { Resaved, Named };

struct Moment {
  const char* step;
  std::int64_t at_ms;  // from the second file's start
  // A person's click (a press and a release, 100 ms apart, and Cancel
  // handled at the next pump): the next keys within 1.5 s of it give the
  // file up. A click made with a window message is no person's input: the
  // file is finished. (Such a click is handled at the next pump, which the
  // confirmation's wait and the settle pause of this world are without.)
  bool by_a_person;
  Outcome second_file;
  // The close requests, in order, when the file is given up.
  Lines close_requests;
  // A viewer whose Save As answers with an error box and stays: its close
  // loop goes round.
  bool save_fails = false;
  // Whether the system can read its Save As's buttons.
  bool save_as_buttons_readable = true;
};

std::vector<Moment> Moments() {
  return {
      {"the window wait", 200, true, Outcome::Resaved, {}},
      {"the window wait", 200, false, Outcome::Resaved, {}},
      {"Ctrl+Shift+S", 1400, true, Outcome::Named, {"close request f2.pdf - Viewer"}},
      {"the Save As wait", 2600, true, Outcome::Resaved, {}},
      {"the Save As wait", 2600, false, Outcome::Resaved, {}},
      // The person who clicked is at work: the Save As's Save is pressed,
      // waiting for no pause of theirs, and the file is finished; where its
      // buttons cannot be read, its Enter waits for a pause, and the file is
      // given up.
      {"the Save As's Enter", 3900, true, Outcome::Resaved, {}},
      {"the Save As's Enter, its buttons unreadable",
       3900,
       true,
       Outcome::Named,
       {"close request Save As", "close request f2.pdf - Viewer"},
       false,
       false},
      {"the confirmation's Left", 5900, true, Outcome::Resaved, {}},
      {"the confirmation's Enter", 6700, true, Outcome::Resaved, {}},
      {"the last Enter", 7200, true, Outcome::Resaved, {}},
      {"the settle pause", 7900, true, Outcome::Resaved, {"close request f2.pdf - Viewer"}},
      {"the close loop", 9400, true, Outcome::Named, {"close request f2.pdf - Viewer"}, true},
      {"the close loop", 9400, false, Outcome::Named, {}, true},
  };
}

std::u16string EndBoxText(const Moment& moment) {
  const std::u16string left = u"\nThe run was canceled with 1 file left unopened.";
  if (moment.save_fails) {
    return u"0 of 2 PDF files were re-saved." + left +
           u"\n\n2 of 2 PDF files were not re-saved:\nC:\\t\\f1.pdf\nC:\\t\\f2.pdf";
  }
  if (moment.second_file == Outcome::Resaved) {
    return u"2 of 2 PDF files were re-saved: 1.95\u00A0KB before, 1.95\u00A0KB now, the same "
           u"size." +
           left;
  }
  return u"1 of 2 PDF files was re-saved: 1000\u00A0bytes before, 1000\u00A0bytes now, the same "
         u"size." +
         left + u"\n\n1 of 2 PDF files was not re-saved:\nC:\\t\\f2.pdf";
}

TEST(CancelAndClose, AtEveryStepOfAFileNothingOfTheRunsIsLeftAndTheEndCountsRight) {
  for (const Moment& moment : Moments()) {
    for (const bool closing : {false, true}) {
      SCOPED_TRACE(std::string(closing ? "closed" : "cancelled") + " in " + moment.step + " by " +
                   (moment.by_a_person ? "a person's click" : "a window message"));
      StoppedRun run(closing);
      testing::FakeResavePlatform& platform = run.platform;
      const testing::FakeProgressView& view = run.view;
      platform.PickFolderWith(3);
      platform.viewer.error_after_save_as = moment.save_fails;
      platform.viewer.save_as_buttons_readable = moment.save_as_buttons_readable;
      const std::int64_t at =
          (moment.save_fails ? kSecondFileWhenSavesFail : kSecondFile) + moment.at_ms;
      std::int64_t handled = at;
      if (moment.by_a_person) {
        platform.HoldsButton(at, at + 100);
        handled = at + 100;
      }
      platform.ClickAt(handled, [&run] { run.Stop(); });
      run.Run();

      // The click came in that step of the second file's.
      const Lines& t = platform.timeline;
      const auto said = std::find_if(t.begin(), t.end(), [&](const std::string& line) {
        return line.find(closing ? "status Closing ..." : "status Canceling ...") !=
               std::string::npos;
      });
      ASSERT_NE(said, t.end()) << "the click was never handled";
      EXPECT_GE(std::stoll(*said), handled);
      const Lines done = LinesWith(t, " position 2");
      ASSERT_EQ(done.size(), 1U);
      EXPECT_LE(std::stoll(*said), std::stoll(done[0])) << "handled after the second file";

      for (const Window& w : platform.windows) {
        EXPECT_TRUE(w.file.empty()) << "left open: " << ToUtf8(w.title);
      }
      EXPECT_EQ(LinesWith(t, "open C:\\t\\f3.pdf"), Lines{}) << "the third file was opened";
      const bool resaved =
          std::count(platform.saved.begin(), platform.saved.end(), u"C:\\t\\f2.pdf") == 1;
      EXPECT_EQ(resaved, moment.second_file == Outcome::Resaved);
      Lines requests;
      for (const std::string& line : LinesWith(t, "close request")) {
        requests.push_back(line.substr(line.find(' ') + 1));
      }
      EXPECT_EQ(requests, moment.close_requests);
      // A file given up on gets no key after the click: its viewer and
      // dialogs are asked to close instead.
      if (!moment.close_requests.empty()) {
        for (const std::string& line : LinesWith(t, " keys ")) {
          EXPECT_LT(std::stoll(line), handled) << line;
        }
      }

      const std::u16string text = EndBoxText(moment);
      const bool warning = moment.save_fails || moment.second_file == Outcome::Named;
      // Closed, the program ends without the box, unless it has files to name.
      if (warning) {
        EXPECT_EQ(view.warnings, std::vector<std::u16string>{text});
        EXPECT_TRUE(view.summaries.empty());
      } else {
        EXPECT_TRUE(view.warnings.empty());
        EXPECT_EQ(view.summaries,
                  closing ? std::vector<std::u16string>{} : std::vector<std::u16string>{text});
      }
      EXPECT_EQ(view.position, 2);
    }
  }
}

// A tree whose listing takes three directories: the window answers before
// each, and the status then says how many PDF files were found so far.
void TreeOfThreeDirectories(testing::FakeResavePlatform& platform) {
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\a.pdf", u"C:\\t\\s1\\b.pdf", u"C:\\t\\s1\\c.pdf",
                              u"C:\\t\\s2\\d.pdf"};
}

TEST_F(ResaveRunTest, TheListingSaysHowManyFilesItFoundSoFar) {
  TreeOfThreeDirectories(platform);
  Run();
  EXPECT_EQ(Matching("status Listing"),
            (Lines{"0 status Listing ...", "0 status Listing ... 1", "0 status Listing ... 3"}));
  ASSERT_EQ(view.questions.size(), 1U);
  EXPECT_TRUE(view.questions[0].starts_with(u"Re-save 4 PDF files in C:\\t "));
  EXPECT_EQ(platform.saved.size(), 4U);
  const struct {
    std::size_t found;
    char16_t separator;
    const char16_t* text;
  } texts[] = {{0, u',', u"Listing ..."},
               {7, u',', u"Listing ... 7"},
               {1248, u',', u"Listing ... 1,248"},
               {1234567, u'.', u"Listing ... 1.234.567"}};
  for (const auto& t : texts) EXPECT_EQ(ListingText(t.found, t.separator), t.text);
}

// Cancel, or closing the window, while the tree is listed: the listing goes
// no further, nothing is asked or opened, the status is as before the run,
// Go is enabled again and no cancel is left over for the next run.
TEST(CancelAndClose, DuringTheListingTheRunEndsWithNothingOpened) {
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closed" : "cancelled");
    StoppedRun run(closing);
    testing::FakeResavePlatform& platform = run.platform;
    testing::FakeProgressView& view = run.view;
    TreeOfThreeDirectories(platform);
    view.status = u"Done!";
    // Handled when the window first answers, as the listing begins.
    platform.ClickAt(0, [&] {
      EXPECT_EQ(view.run_state, RunState::Listing) << "Cancel is not enabled";
      run.Stop();
    });
    run.Run();
    EXPECT_EQ(dynamic_cast<testing::FakeDirectorySource&>(platform.Directories()).listed,
              std::vector<std::u16string>{u"C:\\t"})
        << "the listing went on";
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(platform.opens, 0);
    EXPECT_EQ(view.status, u"Done!");
    EXPECT_FALSE(run.cancel_requested);
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_TRUE(view.summaries.empty());
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(view.buttons, (Lines{"0 go off, cancel off", "0 go off, cancel on",
                                   "0 go off, cancel off", "0 go on, cancel off"}));
  }
}

}  // namespace
}  // namespace pagelift

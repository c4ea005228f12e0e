// What the run takes for the viewer's answers: dialogs in any language, keys
// that did not go in whole, a viewer that titles its window otherwise, and
// files for which no viewer comes at all.
#include <gtest/gtest.h>

#include <functional>

#include "base/utf8.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

using Window = testing::FakeResavePlatform::Window;

// One run of its own, for the tests that hold several side by side.
struct OneRun {
  testing::FakeResavePlatform platform;
  testing::FakeProgressView view{platform};
  bool cancel_requested = false;

  OneRun(int files, const std::function<void(testing::FakeResavePlatform&)>& setup) {
    platform.PickFolderWith(files);
    setup(platform);
    RunResave(platform, view, cancel_requested);
  }
  Lines Matching(const std::string& what) const {
    return testing::LinesWith(platform.timeline, what);
  }
  std::string LastTime() const {
    const std::string& last = platform.timeline.back();
    return last.substr(0, last.find(' '));
  }
};

using Platform = testing::FakeResavePlatform;

// The time of each line, without what it says.
Lines Times(const Lines& lines) {
  Lines times;
  for (const std::string& line : lines) times.push_back(line.substr(0, line.find(' ')));
  return times;
}

// A viewer on a Windows in another language: its dialogs come up titled in
// that language and are taken at the first poll, as in English, so the file
// takes just as long and gets the same keys at the same moments.
TEST(ViewerAnswers, DialogsInAnotherLanguageAreTakenAtTheFirstPoll) {
  const OneRun english(2, [](Platform&) {});
  const OneRun german(2, [](Platform& p) {
    p.viewer.save_as_title = u"Speichern unter";
    p.viewer.confirm_title = u"Speichern unter best\u00E4tigen";
  });
  EXPECT_EQ(german.platform.saved.size(), 2U);
  EXPECT_EQ(german.platform.saved, english.platform.saved);
  EXPECT_EQ(Times(german.Matching("keys ")), Times(english.Matching("keys ")));
  EXPECT_EQ(german.LastTime(), english.LastTime());
  EXPECT_EQ(german.Matching("keys {LEFT} > "),
            (Lines{"6600 keys {LEFT} > Speichern unter best\u00E4tigen",
                   "16700 keys {LEFT} > Speichern unter best\u00E4tigen"}));
  EXPECT_EQ(german.Matching("keys ~ > Speichern unter").size(), 4U)
      << "two files, Save As and confirmation";
}

// A sequence that somebody else broke on its way (the front taken between
// its keys, a modifier lost) and of which nothing came is sent again whole
// in the next pause, at most twice a step; one whose effect came (the
// dialog it opens is up) went in, whatever its delivery looked like. Keys
// whose effect can be seen wait a moment for it before they go again.
TEST(ViewerAnswers, ABrokenSequenceIsSentAgainWhole) {
  const struct {
    const char* what;
    std::function<void(Platform&)> setup;
    Lines keys;  // the keys up to the first {LEFT}, or up to the close
    bool saved;
    int lost = 0;  // sequences that reached no window
  } cases[] = {
      {"nothing broken",
       [](Platform&) {},
       {"2500 keys ^+S > f1.pdf - Viewer", "5000 keys ~ > Save As",
        "6600 keys {LEFT} > Confirm Save As"},
       true},
      {"Ctrl lost once: the Save As does not come, the keys go again",
       [](Platform& p) { p.ctrl_lost = 1; },
       {"2500 keys +S > f1.pdf - Viewer", "3500 keys ^+S > f1.pdf - Viewer",
        "6000 keys ~ > Save As", "7600 keys {LEFT} > Confirm Save As"},
       true},
      {"Ctrl lost twice: the third goes in",
       [](Platform& p) { p.ctrl_lost = 2; },
       {"2500 keys +S > f1.pdf - Viewer", "3500 keys +S > f1.pdf - Viewer",
        "4500 keys ^+S > f1.pdf - Viewer", "7000 keys ~ > Save As"},
       true},
      {"Ctrl lost three times: no Enter, Left or Enter follows, and the file is closed",
       [](Platform& p) { p.ctrl_lost = 3; },
       {"2500 keys +S > f1.pdf - Viewer", "3500 keys +S > f1.pdf - Viewer",
        "4500 keys +S > f1.pdf - Viewer", "5500 keys %{F4} > f1.pdf - Viewer"},
       false},
      {"the Save As's Enter lost on the way once",
       [](Platform& p) { p.lost_on_the_way[u"~"] = 1; },
       {"2500 keys ^+S > f1.pdf - Viewer", "6000 keys ~ > Save As",
        "7600 keys {LEFT} > Confirm Save As"},
       true,
       1},
      {"the Save As's Enter went in but looked broken: the confirmation came, no second Enter",
       [](Platform& p) { p.At(4900, "", [&p] { p.misreported = 1; }); },
       {"2500 keys ^+S > f1.pdf - Viewer", "5000 keys ~ > Save As",
        "6600 keys {LEFT} > Confirm Save As"},
       true},
      {"Left lost twice: nothing can come of it, it goes again at once",
       [](Platform& p) { p.lost_on_the_way[u"{LEFT}"] = 2; },
       {"2500 keys ^+S > f1.pdf - Viewer", "5000 keys ~ > Save As",
        "6600 keys {LEFT} > Confirm Save As"},
       true,
       2},
      {"Left lost three times: no Enter follows it",
       [](Platform& p) { p.lost_on_the_way[u"{LEFT}"] = 3; },
       {"2500 keys ^+S > f1.pdf - Viewer", "5000 keys ~ > Save As",
        "8100 keys %{F4} > Confirm Save As"},
       false,
       3},
  };
  for (const auto& c : cases) {
    const OneRun run(1, c.setup);
    Lines keys;
    int lost = 0;
    for (const std::string& line : run.Matching("keys ")) {
      if (line.find(" lost on the way") == std::string::npos) {
        keys.push_back(line);
      } else {
        ++lost;
      }
    }
    EXPECT_EQ(lost, c.lost) << c.what;
    ASSERT_GE(keys.size(), c.keys.size()) << c.what;
    EXPECT_EQ(Lines(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(c.keys.size())),
              c.keys)
        << c.what;
    EXPECT_EQ(run.platform.saved.size(), c.saved ? 1U : 0U) << c.what;
    EXPECT_EQ(run.Matching("closed f1.pdf - Viewer").size(), 1U) << c.what;
  }
}

// A viewer that titles its window by the document's own title is found
// through the process the open started, at the look after the one that
// first saw its window, and gets the whole sequence; one that the open did
// not start is not, and gets no key.
TEST(ViewerAnswers, AViewerTitledByItsDocumentIsFoundThroughItsProcess) {
  const OneRun started(
      1, [](Platform& p) { p.viewer.title_override = u"Quarterly figures - Viewer"; });
  EXPECT_EQ(started.platform.saved, std::vector<std::u16string>{u"C:\\t\\f1.pdf"});
  EXPECT_EQ(started.Matching("keys ^+S"), Lines{"3500 keys ^+S > Quarterly figures - Viewer"});
  EXPECT_EQ(started.Matching("keys %{F4}"), Lines{"10100 keys %{F4} > Quarterly figures - Viewer"});
  EXPECT_EQ(started.platform.windows.size(), 2U) << "the viewer closed; our two windows are left";
  EXPECT_TRUE(started.view.warnings.empty());

  const OneRun elsewhere(1, [](Platform& p) {
    p.viewer.title_override = u"Quarterly figures - Viewer";
    p.viewer.started_by_open = false;
  });
  EXPECT_TRUE(elsewhere.platform.keys_sent.empty());
  EXPECT_EQ(elsewhere.platform.opens, 1) << "a window came up: no second open";
}

// A viewer that the open does not start and that titles its windows
// otherwise: each file is opened once, gets no key, and after the third the
// run stops, naming what came up instead of opening the rest of the tree.
TEST(ViewerAnswers, ThreeFilesInARowWithoutAViewerStopTheRun) {
  const OneRun run(6, [](Platform& p) {
    p.viewer.title_override = u"Quarterly figures - Viewer";
    p.viewer.started_by_open = false;
  });
  EXPECT_EQ(run.Matching("open "), (Lines{"0 open C:\\t\\f1.pdf", "23500 open C:\\t\\f2.pdf",
                                          "47000 open C:\\t\\f3.pdf"}));
  EXPECT_TRUE(run.platform.keys_sent.empty());
  EXPECT_EQ(run.view.position, 3);
  EXPECT_EQ(run.view.status, u"Done!");
  ASSERT_EQ(run.view.warnings.size(), 1U);
  EXPECT_EQ(ToUtf8(run.view.warnings[0]),
            "0 of 3 PDF files were re-saved.\n"
            "The run stopped after 3 files in a row for which no viewer window came up, with 3 "
            "files left unopened.\n"
            "Windows that came up instead: \u201CQuarterly figures - Viewer\u201D.\n\n"
            "3 of 3 PDF files were not re-saved:\nC:\\t\\f1.pdf\nC:\\t\\f2.pdf\nC:\\t\\f3.pdf");

  // A viewer found between them starts the count again.
  const OneRun mixed(6, [](Platform& p) {
    p.viewer.no_window_for = {u"C:\\t\\f1.pdf", u"C:\\t\\f2.pdf", u"C:\\t\\f4.pdf",
                              u"C:\\t\\f5.pdf"};
  });
  EXPECT_EQ(mixed.platform.saved,
            (std::vector<std::u16string>{u"C:\\t\\f3.pdf", u"C:\\t\\f6.pdf"}));
}

// The stop is told only for a run that it ended early, and names what came
// up for the files in a row that stopped it: three files without a viewer
// that are the whole tree end as any run does; a window that came up for a
// file before a viewer was found is not one of them.
TEST(ViewerAnswers, TheStopNamesWhatCameUpForTheFilesInARowThatEndedTheRun) {
  const struct {
    const char* name;
    int files;
    std::function<void(Platform&)> setup;
    const char* warning;
  } cases[] = {
      {"three files, none with a viewer, and no more", 3,
       [](Platform& p) {
         p.viewer.title_override = u"Quarterly figures - Viewer";
         p.viewer.started_by_open = false;
       },
       "0 of 3 PDF files were re-saved.\n\n"
       "3 of 3 PDF files were not re-saved:\nC:\\t\\f1.pdf\nC:\\t\\f2.pdf\nC:\\t\\f3.pdf"},
      {"a window came up for the first, the second found its viewer", 6,
       [](Platform& p) {
         p.viewer.no_window_for = {u"C:\\t\\f1.pdf", u"C:\\t\\f3.pdf", u"C:\\t\\f4.pdf",
                                   u"C:\\t\\f5.pdf"};
         p.At(500, "a program of the person's comes up", [&p] {
           p.AddWindow(Window{Window::Other, u"Mail", {}});
         });
       },
       "1 of 5 PDF files was re-saved: 1000\u00A0bytes before, 1000\u00A0bytes now, the same "
       "size.\n"
       "The run stopped after 3 files in a row for which no viewer window came up, with 1 file "
       "left unopened.\n"
       "No window came up at all: check that a PDF viewer is set to open PDF files.\n\n"
       "4 of 5 PDF files were not re-saved:\nC:\\t\\f1.pdf\nC:\\t\\f3.pdf\nC:\\t\\f4.pdf\n"
       "C:\\t\\f5.pdf"},
  };
  for (const auto& c : cases) {
    const OneRun run(c.files, c.setup);
    EXPECT_TRUE(run.view.summaries.empty()) << c.name;
    ASSERT_EQ(run.view.warnings.size(), 1U) << c.name;
    EXPECT_EQ(ToUtf8(run.view.warnings[0]), c.warning) << c.name;
  }
}

// The open's process shows a window titled otherwise only at the last look
// of the wait, too late to be taken for the viewer: the file is not opened
// again, and at the end of its turn the window is asked to close, never
// typed into; one that will not close is named in the box. Windows of
// other programs that came up meanwhile are left alone.
TEST(ViewerAnswers, WindowsAnOpenWithoutViewerBroughtUpAreAskedToClose) {
  for (const bool closes : {true, false}) {
    const OneRun run(1, [&](Platform& p) {
      p.viewer.title_override = u"Starting ...";
      p.viewer.window_after_ms = 20500;
      p.viewer.closes_when_asked = closes;
      p.At(5000, "a program of the person's comes up", [&p] {
        p.AddWindow(Window{Window::Other, u"Mail", {}});
      });
    });
    EXPECT_EQ(run.platform.opens, 1) << closes;
    EXPECT_TRUE(run.platform.keys_sent.empty()) << closes;
    EXPECT_EQ(run.Matching("close request "), Lines{"23500 close request Starting ..."}) << closes;
    EXPECT_EQ(run.platform.FindTitle(u"Starting ...") == nullptr, closes);
    EXPECT_EQ(run.platform.FindTitle(u"Mail")->close_requests, 0);
    ASSERT_EQ(run.view.warnings.size(), 1U);
    EXPECT_EQ(
        run.view.warnings[0].find(u"These windows would not close: \u201CStarting ...\u201D.") !=
            std::u16string::npos,
        !closes)
        << ToUtf8(run.view.warnings[0]);
  }
}

}  // namespace
}  // namespace pagelift

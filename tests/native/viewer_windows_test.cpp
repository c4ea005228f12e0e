// Which windows are the viewer's: the window its wait found among those that
// may be, the windows it owns and the dialogs its waits found; where its keys
// go and what closes it.
#include "run/viewer_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "tests/native/viewer_scene.h"

namespace pagelift {
namespace {

using testing::FakeResavePlatform;
using testing::PersonsWindow;
using testing::Scene;
using testing::Window;

TEST_F(ResaveRunTest, NeitherOurOwnWindowsNorHiddenOnesAreTakenForTheViewer) {
  // Each viewer shows 2.5 s after its open. Until then a title search would
  // find the hidden About window for a.pdf, the main window for c.pdf and
  // another program's hidden "Default IME" for d.pdf, and play the keys there.
  platform.picks.emplace_back(u"C:\\t");
  platform.trees[u"C:\\t"] = {u"C:\\t\\a.pdf", u"C:\\t\\c.pdf", u"C:\\t\\d.pdf"};
  platform.AddWindow({Window::Other, u"Default IME", {}, false});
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

// Another program's "Save As", open before the file, under the dialog's
// exact title or one that begins with it; the viewer's own dialogs come, or
// they do not. The same for a page of the person's that the viewer's own
// process held before the open (a browser that shows PDF files).
TEST(ViewerWindows, AnotherProgramsSaveAsIsNeverActivated) {
  // The viewer's process is the first the fake starts.
  constexpr std::uint32_t kViewersProcess = 0x100;
  const struct {
    const char16_t* title = nullptr;
    bool viewer_shows_dialogs = false;
    std::uint32_t process = 0;  // 0: a program of its own
  } cases[] = {{u"Save As", false},
               {u"Save As - Notes", false},
               {u"Save As - Notes", true},
               {u"Save As - Notes", false, kViewersProcess},
               {u"Save As - Notes", true, kViewersProcess}};
  for (const auto& c : cases) {
    const Scene scene([&](FakeResavePlatform& p) {
      p.viewer.shows_dialogs = c.viewer_shows_dialogs;
      Window other = PersonsWindow(Window::Other, c.title);
      other.process = c.process;
      p.AddWindow(other);
    });
    const std::string what =
        ToUtf8(c.title) + (c.process == kViewersProcess ? ", the viewer's process" : "");
    const Window& other = scene.Named(c.title);
    EXPECT_EQ(other.activations, 0) << what;
    EXPECT_TRUE(other.got.empty()) << what;
    EXPECT_EQ(scene.platform.saved.size(), c.viewer_shows_dialogs ? 1U : 0U) << what;
  }
}

// A viewer's dialogs: owned by its window, hosted by another process for it
// (a file picker), or unowned windows of its own process that came after the
// open. An unowned dialog of another process is nobody's the run can tell.
TEST(ViewerWindows, TheViewersDialogsAreOwnedByItOrComeFromItsProcess) {
  const Scene owned([](FakeResavePlatform&) {});
  const struct {
    bool owned;
    bool other_process;
    bool taken;
  } cases[] = {{true, true, true}, {false, false, true}, {false, true, false}};
  for (const auto& c : cases) {
    const Scene scene([&](FakeResavePlatform& p) {
      p.viewer.dialogs_owned = c.owned;
      p.viewer.dialogs_in_other_process = c.other_process;
    });
    const std::string what = std::string(c.owned ? "owned" : "unowned") + ", " +
                             (c.other_process ? "another process" : "the viewer's process");
    if (c.taken) {
      EXPECT_EQ(scene.platform.timeline, owned.platform.timeline) << what;
    } else {
      EXPECT_TRUE(scene.platform.saved.empty()) << what;
      for (const std::string& keys : scene.platform.keys_sent) {
        EXPECT_TRUE(keys.ends_with(" > f1.pdf - Viewer")) << what << ": " << keys;
      }
    }
  }
}

// Dialogs titled in another language are found as the windows that came up
// in answer to the keys. A window of the viewer's that takes no input (one
// that says it is busy) comes up over the confirmation and is no answer:
// the confirmation is, its Yes has the focus, and Enter alone answers it.
TEST(ViewerWindows, AWindowThatTakesNoInputIsNoAnswerToTheKeys) {
  constexpr char16_t kBusy[] = u"Bitte warten";
  const Scene scene([&](FakeResavePlatform& p) {
    p.viewer.save_as_title = u"Speichern unter";
    p.viewer.confirm_title = u"Speichern unter best\u00E4tigen";
    p.viewer.confirm_focus = 0;
    p.At(5100, "a window that takes no input comes up", [&p, &kBusy] {
      Window busy{Window::Other, kBusy, {}};
      busy.process = 0x100;  // the viewer's: the first process the fake starts
      busy.enabled = false;
      p.AddWindow(busy);
    });
  });
  EXPECT_EQ(scene.platform.saved, std::vector<std::u16string>{u"C:\\t\\f1.pdf"});
  EXPECT_EQ(scene.Matching("keys "),
            (Lines{"2500 keys ^+S > f1.pdf - Viewer", "5000 keys ~ > Speichern unter",
                   "7100 keys ~ > Speichern unter best\u00E4tigen", "7600 keys ~ > f1.pdf - Viewer",
                   "9100 keys %{F4} > f1.pdf - Viewer"}));
  EXPECT_TRUE(scene.Named(kBusy).got.empty());
}

// The viewer answers Enter in its "Save As" with an error box and leaves the
// "Save As" up, which disables its window. The box is what came up in answer
// to the Enter, so the wait takes it; its one button, OK, has the focus, so
// it gets Enter and no Left. The last Enter is not sent while the "Save As"
// is up (it would only bring the box back); Alt+F4 cancels the "Save As",
// and the next closes the viewer.
TEST_F(ResaveRunTest, AViewerThatLeavesItsSaveAsUpIsClosedInAFewRounds) {
  FolderWith(1);
  platform.viewer.error_after_save_as = true;
  Run();
  EXPECT_EQ(Matching("keys "), (Lines{"2500 keys ^+S > f1.pdf - Viewer", "5000 keys ~ > Save As",
                                      "7100 keys ~ > Error", "9100 keys %{F4} > Save As",
                                      "10100 keys %{F4} > f1.pdf - Viewer"}));
  EXPECT_EQ(Matching("closed f1.pdf - Viewer").size(), 1U);
  for (const Window& w : platform.windows) {
    EXPECT_TRUE(w.file.empty()) << "left open: " << ToUtf8(w.title);
  }
  EXPECT_EQ(LastTime(), "14100");
  EXPECT_EQ(view.warnings, std::vector<std::u16string>{u"0 of 1 PDF file was re-saved.\n\n"
                                                       u"1 of 1 PDF file was not re-saved:\n"
                                                       u"C:\\t\\f1.pdf"});
}

// A viewer with one window for every document, open before the run with a
// document of the person's: each file becomes a tab of that window and is
// closed with Ctrl+F4; the person's document stays, and no Alt+F4 comes.
TEST_F(ResaveRunTest, AViewerWithOneWindowForAllKeepsThePersonsDocument) {
  FolderWith(2);
  platform.AddWindow({Window::Viewer, u"mine.pdf - Viewer", u"C:\\mine.pdf"});
  platform.viewer.reuses_window = true;
  platform.viewer.window_after_ms = 1500;
  Run();

  EXPECT_EQ(platform.saved, (std::vector<std::u16string>{u"C:\\t\\f1.pdf", u"C:\\t\\f2.pdf"}));
  EXPECT_TRUE(Matching("%{F4}").empty());
  EXPECT_EQ(Matching("^{F4}"),
            (Lines{"10100 keys ^{F4} > f1.pdf - Viewer", "21200 keys ^{F4} > f2.pdf - Viewer"}));
  const Window* shown = platform.FindTitle(u"mine.pdf - Viewer");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->file, u"C:\\mine.pdf");
  EXPECT_TRUE(shown->tabs_below.empty()) << "a file of the run is still open in it";
  EXPECT_EQ(LastTime(), "22200");
}

// The same viewer leaves its "Save As" up once its error box is answered:
// Ctrl+F4 does nothing in a dialog, so the dialog gets Alt+F4, its Cancel,
// and the viewer's window then Ctrl+F4 for the run's document alone.
TEST_F(ResaveRunTest, AViewerWithOneWindowForAllHasTheDialogsItLeftUpCancelled) {
  FolderWith(1);
  platform.AddWindow({Window::Viewer, u"mine.pdf - Viewer", u"C:\\mine.pdf"});
  platform.viewer.reuses_window = true;
  platform.viewer.error_after_save_as = true;
  Run();

  EXPECT_EQ(Matching("F4}"),
            (Lines{"9100 keys %{F4} > Save As", "10100 keys ^{F4} > f1.pdf - Viewer"}));
  const Window* shown = platform.FindTitle(u"mine.pdf - Viewer");
  ASSERT_NE(shown, nullptr) << "the person's document was closed";
  EXPECT_TRUE(shown->tabs_below.empty()) << "a file of the run is still open in it";
  for (const Window& w : platform.windows) {
    EXPECT_NE(w.file, u"C:\\t\\f1.pdf") << "left open: " << ToUtf8(w.title);
  }
}

}  // namespace
}  // namespace pagelift

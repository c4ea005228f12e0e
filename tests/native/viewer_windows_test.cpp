// Where the run's keys go: only into the viewer it found for the file, the
// windows that viewer owns and the dialogs its waits found. Whatever else
// comes to the front gives way to the viewer, or the keys are withheld; the
// pauses and polls stay as they are.
#include "run/viewer_windows.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/utf8.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using testing::LinesWith;
using Window = FakeResavePlatform::Window;
using Setup = std::function<void(FakeResavePlatform&)>;

constexpr char16_t kMain[] = u"Corvitan Pagelift";
constexpr char16_t kNotes[] = u"notes.txt - Editor";

// One run over C:\t\f1.pdf on a desktop that `setup` arranges.
struct Scene {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;

  explicit Scene(const Setup& setup) {
    platform.PickFolderWith(1);
    setup(platform);
    RunResave(platform, view, cancel_requested);
  }
  // The timeline without what the user did, which the run cannot see.
  Lines RunsTimeline() const {
    Lines out;
    for (const std::string& line : platform.timeline) {
      if (line.find(" user activates ") == std::string::npos) out.push_back(line);
    }
    return out;
  }
  Lines Matching(const std::string& what) const { return LinesWith(platform.timeline, what); }
  const Window& Named(const std::u16string& title) const { return *platform.FindTitle(title); }
};

Window PersonsWindow(Window::Kind kind, const char16_t* title) {
  return Window{kind, title, {}};
}

// A person at the computer brings a program of their own, our main window or
// a window of the shell to the front at each point of a file's sequence. The
// viewer gets the same keys at the same moments as when nobody is there.
TEST(ViewerWindows, WhateverComesToTheFrontGivesWayToTheViewer) {
  const struct {
    Window::Kind kind;
    const char16_t* title;
  } intruders[] = {{Window::Other, kNotes},
                   {Window::Own, kMain},
                   {Window::Desktop, u"Taskbar"},  // Shell_TrayWnd
                   {Window::Desktop, u"WorkerW"}};
  const struct {
    std::int64_t at_ms;
    const char* when;
    bool viewer_closes;
  } moments[] = {{1500, "before ^+S", true},
                 {3000, "during the Save As wait", true},
                 {8000, "in the settle pause", true},
                 {12000, "between two Alt+F4 of the close loop", false}};
  for (const auto& moment : moments) {
    const Scene alone([&](FakeResavePlatform& p) { p.viewer.closes = moment.viewer_closes; });
    ASSERT_EQ(alone.platform.saved.size(), 1U);
    for (const auto& intruder : intruders) {
      const Scene scene([&](FakeResavePlatform& p) {
        p.viewer.closes = moment.viewer_closes;
        if (intruder.kind != Window::Own) p.AddWindow(PersonsWindow(intruder.kind, intruder.title));
        p.ForegroundAt(moment.at_ms, intruder.title);
      });
      const std::string what =
          std::string(moment.when) + ", " + ToUtf8(intruder.title) + " in front";
      EXPECT_TRUE(scene.Named(intruder.title).got.empty()) << what;
      EXPECT_EQ(scene.platform.keys_sent, alone.platform.keys_sent) << what;
      EXPECT_EQ(scene.RunsTimeline(), alone.platform.timeline) << what;
    }
  }
}

// A window that the system will not let the run take the front from (a
// person typing in it, say) gets nothing: the keys wait until the viewer is
// in front again, at the pace of the close loop.
TEST_F(ResaveRunTest, KeysAreWithheldWhileTheViewerCannotBeBroughtBack) {
  FolderWith(1);
  platform.AddWindow(PersonsWindow(Window::Other, kNotes));
  platform.ForegroundAt(8000, kNotes);
  platform.At(8000, "front locked", [&] { platform.foreground_locked = true; });
  platform.At(20000, "front unlocked", [&] { platform.foreground_locked = false; });
  Run();
  EXPECT_TRUE(platform.FindTitle(kNotes)->got.empty());
  EXPECT_EQ(Matching("%{F4}"), Lines{"22100 keys %{F4} > f1.pdf - Viewer"})
      << "withheld at 9100, 10100, 14100 and 18100";
  EXPECT_EQ(platform.saved.size(), 1U);
  EXPECT_EQ(LastTime(), "26100");
}

// With no viewer found, no key of the file goes out, whatever is in front:
// our own window, another program, a document of the same name, the
// desktop. The window wait and both opens stay, the keys' pauses go, and the
// end names the file.
TEST(ViewerWindows, NoViewerNoKeys) {
  const Scene reference([](FakeResavePlatform& p) { p.viewer.window_after_ms.reset(); });
  const Lines polls = reference.Matching("poll f1");
  ASSERT_EQ(polls.size(), 22U) << "21 in the wait, 1 in the close loop";
  EXPECT_EQ(polls[20], "21000 poll f1: none");
  EXPECT_EQ(reference.platform.opens, 2);
  EXPECT_EQ(reference.platform.timeline.back(), "25500 warning 0 of 1 PDF file was re-saved.");

  // The last one, a window of the shell titled like the file, comes up after
  // the open and is not taken for the viewer either.
  const struct {
    Window::Kind kind;
    const char16_t* title;
    bool after_the_open;
  } fronts[] = {{Window::Own, kMain, false},
                {Window::Other, u"Notepad", false},
                {Window::Other, u"f1.pdf - Editor", false},
                {Window::Desktop, u"Program Manager", false},
                {Window::Desktop, u"f1 - Desktop", true}};
  for (const auto& front : fronts) {
    const Scene scene([&](FakeResavePlatform& p) {
      p.viewer.window_after_ms.reset();
      const auto show = [&p, &front] {
        if (front.kind != Window::Own) p.AddWindow(PersonsWindow(front.kind, front.title));
        p.SetForegroundTitle(front.title);
      };
      if (front.after_the_open) {
        p.At(500, "shell window", show);
      } else {
        show();
      }
    });
    const std::string what = ToUtf8(front.title);
    EXPECT_TRUE(scene.platform.keys_sent.empty()) << what;
    if (!front.after_the_open) {
      EXPECT_EQ(scene.platform.timeline, reference.platform.timeline) << what;
    }
    EXPECT_EQ(scene.Named(front.title).activations, 0) << what;
  }
}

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

// Another program's document of the same name, open before the run, while
// the viewer takes 2.5 s to show its window: shown at the open, or hidden
// then (a program in the tray) and shown a second later.
TEST(ViewerWindows, AWindowThatMatchedBeforeTheOpenIsNeverTheViewer) {
  constexpr char16_t kWriter[] = u"Report.docx - Writer";
  for (const bool hidden_at_the_open : {false, true}) {
    const Scene scene([&](FakeResavePlatform& p) {
      p.trees[u"C:\\t"] = {u"C:\\t\\REPORT.PDF"};
      p.AddWindow({Window::Other, kWriter, {}, !hidden_at_the_open});
      p.At(1000, "Writer shows", [&p, &kWriter] {
        for (Window& w : p.windows) {
          if (w.title == kWriter) w.visible = true;
        }
      });
      p.viewer.window_after_ms = 2500;
    });

    const char* what = hidden_at_the_open ? "hidden at the open" : "shown at the open";
    EXPECT_EQ(scene.platform.saved, std::vector<std::u16string>{u"C:\\t\\REPORT.PDF"}) << what;
    EXPECT_EQ(scene.Matching("poll REPORT:"),
              (Lines{"1000 poll REPORT: none", "2000 poll REPORT: none", "3000 poll REPORT: found",
                     "12100 poll REPORT: none"}))
        << what;
    EXPECT_EQ(scene.Named(kWriter).activations, 0) << what;
    EXPECT_TRUE(scene.Named(kWriter).got.empty()) << what;
  }
}

// Another program's "Save As", open before the file, under the dialog's
// exact title or one that begins with it; the viewer's own dialogs come, or
// they do not.
TEST(ViewerWindows, AnotherProgramsSaveAsIsNeverActivated) {
  const struct {
    const char16_t* title;
    bool viewer_shows_dialogs;
  } cases[] = {{u"Save As", false}, {u"Save As - Notes", false}, {u"Save As - Notes", true}};
  for (const auto& c : cases) {
    const Scene scene([&](FakeResavePlatform& p) {
      p.viewer.shows_dialogs = c.viewer_shows_dialogs;
      p.AddWindow(PersonsWindow(Window::Other, c.title));
    });
    const std::string what = ToUtf8(c.title);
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

}  // namespace
}  // namespace pagelift

namespace pagelift {
namespace {

// Windows that come up after the open, titled like the file: while the
// viewer takes 2.5 s to show, a hidden one of the viewer's process (each
// thread has a "Default IME") and this program's own About box; once the
// viewer is there, a second window of the viewer's ("f.pdf - Properties")
// that stays when the viewer closes. None is the viewer, and the close loop
// waits for none of them; the file goes as with none of them there.
TEST(ViewerWindows, WindowsThatComeUpAfterTheOpenAreNotTakenForTheViewer) {
  const struct {
    const char16_t* file = nullptr;
    std::int64_t at_ms = 0;
    Window window;
  } cases[] = {
      {u"C:\\t\\d.pdf", 500, {Window::Other, u"Default IME", {}, false}},
      {u"C:\\t\\a.pdf", 500, {Window::Own, u"About", {}, true}},
      {u"C:\\t\\f.pdf", 4000, {Window::Other, u"f.pdf - Properties", {}, true}},
  };
  for (const auto& c : cases) {
    const auto run = [&](bool with_window) {
      auto platform = std::make_unique<FakeResavePlatform>();
      platform->picks.emplace_back(u"C:\\t");
      platform->trees[u"C:\\t"] = {c.file};
      platform->viewer.window_after_ms = 2500;
      if (with_window) {
        Window window = c.window;
        // The viewer's process is the first the fake starts; ours is our own.
        if (window.kind != Window::Own) window.process = 0x100;
        FakeResavePlatform& p = *platform;
        p.At(c.at_ms, "a window comes up", [&p, window] { p.AddWindow(window); });
      }
      FakeProgressView view(*platform);
      bool cancel = false;
      RunResave(*platform, view, cancel);
      return platform;
    };
    const auto plain = run(false);
    const auto with = run(true);
    const std::string what = ToUtf8(c.window.title);
    EXPECT_EQ(with->saved, std::vector<std::u16string>{c.file}) << what;
    EXPECT_EQ(with->keys_sent, plain->keys_sent) << what;
    EXPECT_EQ(with->timeline.back(), plain->timeline.back()) << what << ": the same time";
    const Window* intruder = with->FindTitle(c.window.title);
    ASSERT_NE(intruder, nullptr) << what;
    EXPECT_TRUE(intruder->got.empty()) << what;
    EXPECT_EQ(intruder->activations, 0) << what;
    EXPECT_EQ(intruder->close_requests, 0) << what;
  }
}

}  // namespace
}  // namespace pagelift

// The front: whatever comes to it gives way to the viewer for its keys, or
// the keys are withheld; with no viewer found, no key goes out. The pauses
// and polls stay as they are.
#include "run/viewer_front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "tests/native/viewer_scene.h"

namespace pagelift {
namespace {

using testing::FakeResavePlatform;
using testing::kMain;
using testing::kNotes;
using testing::PersonsWindow;
using testing::Scene;
using testing::Window;

// A person at the computer brings a program of their own, our main window or
// a window of the shell to the front at each point of a file's sequence. The
// viewer gets the same keys at the same moments as when nobody is there.
TEST(ViewerFront, WhateverComesToTheFrontGivesWayToTheViewer) {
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
TEST(ViewerFront, NoViewerNoKeys) {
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

// A viewer that runs already brings up a second window of its document (its
// "Properties") in front of the Save As; the person types into it, then
// again in the settle pause, while the viewer is in front. It is the
// viewer's doing, not where the person works: the run never gives it the
// front.
TEST(ViewerFront, TheViewersOwnSecondWindowIsNeverGivenTheFront) {
  constexpr char16_t kProperties[] = u"f1.pdf - Properties";
  const Scene scene([&](FakeResavePlatform& p) {
    p.viewer.started_by_open = false;
    p.At(4000, "the viewer's properties come up", [&p, &kProperties] {
      // The viewer's process is the first the fake starts; the window
      // stays up after the viewer's own has gone.
      Window properties{Window::Other, kProperties, {}};
      properties.process = 0x100;
      p.AddWindow(properties);
      p.SetForegroundTitle(kProperties);
    });
    p.TypesAt(4100, u"abc");
    p.TypesAt(9000, u"de");
  });
  EXPECT_EQ(scene.platform.saved.size(), 1U);
  const std::vector<std::u16string>& activated = scene.platform.activated;
  EXPECT_EQ(std::count(activated.begin(), activated.end(), kProperties), 0);
}

}  // namespace
}  // namespace pagelift

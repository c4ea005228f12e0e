// What came up since the open is nobody's viewer: a window titled like the
// file before it, one a file before left open, windows that come up after it
// by themselves.
#include "run/windows_since_open.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "tests/native/viewer_scene.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using testing::Scene;
using testing::Window;

// Another program's document of the same name, open before the run, while
// the viewer takes 2.5 s to show its window: shown at the open, or hidden
// then (a program in the tray) and shown a second later.
TEST(WindowsSinceOpen, AWindowThatMatchedBeforeTheOpenIsNeverTheViewer) {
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

// Windows that come up after the open, titled like the file: while the
// viewer takes 2.5 s to show, a hidden one of the viewer's process (each
// thread has a "Default IME") and this program's own About box; once the
// viewer is there, a second window of the viewer's ("f.pdf - Properties")
// that stays when the viewer closes. None is the viewer, and the close loop
// waits for none of them; the file goes as with none of them there.
TEST(WindowsSinceOpen, WindowsThatComeUpAfterTheOpenAreNotTakenForTheViewer) {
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

// A run as a user elsewhere sees it: the taskbar button's progress, the
// system kept awake while it works, and its end announced by a flash.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <functional>

#include "base/error.h"
#include "run/resave_run.h"
#include "tests/fakes/fake_resave_platform.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using Lines = std::vector<std::string>;

// A run's world, with another program's window the user may bring to the front.
struct World {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;

  World() { platform.AddWindow({FakeResavePlatform::Window::Other, u"Notepad", {}}); }
  void FolderWith(int count) { platform.PickFolderWith(count); }
  void Run() { RunResave(platform, view, cancel_requested); }
  void Cancel() { RequestCancel(view, cancel_requested); }
};

constexpr char16_t kMain[] = u"Corvitan Pagelift";

// The first lines of the box after two files of 1000 bytes each.
constexpr char kBothTheSame[] =
    "summary 2 of 2 PDF files were re-saved: 1.95\u00A0KB before, 1.95\u00A0KB now, the same size.";
constexpr char kOneOfTwo[] =
    "warning 1 of 2 PDF files was re-saved: 1000\u00A0bytes before, 1000\u00A0bytes now, the same "
    "size.";
constexpr char16_t kNotepad[] = u"Notepad";

struct WayOut {
  const char* name;
  // Prepares the run; `front` is the window in front when the run ends.
  std::function<void(World&, const std::u16string& front)> setup;
  bool throws;
  // What the user sees; "flash?" is a flash when the main window is not in
  // front at the end, nothing when it is.
  Lines signals;
};

// The first file ends at 10100 ms, the second at 20200 ms; the user's window
// comes to the front after the second file's viewer has closed, at 19200 ms.
std::vector<WayOut> WaysOut() {
  return {
      {"every file re-saved",
       [](World& w, const std::u16string& front) {
         w.FolderWith(2);
         w.platform.ForegroundAt(19500, front);
       },
       false,
       {"status Listing ...", "awake on", "status Working ...", "taskbar normal", "max 2",
        "position 0", "taskbar 0/2", "position 1", "taskbar 1/2", "position 2", "taskbar 2/2",
        "status Done!", "taskbar none", "awake off", "flash?", kBothTheSame}},
      {"cancelled during the second of three files",
       [](World& w, const std::u16string& front) {
         w.FolderWith(3);
         w.platform.ClickAt(10100, [&w] { w.Cancel(); });
         w.platform.ForegroundAt(19500, front);
       },
       false,
       {"status Listing ...", "awake on", "status Working ...", "taskbar normal", "max 3",
        "position 0", "taskbar 0/3", "position 1", "taskbar 1/3", "status Canceling ...",
        "position 2", "taskbar 2/3", "status Done!", "taskbar none", "awake off", "flash?",
        kBothTheSame}},
      {"a tree without PDF files",
       [](World& w, const std::u16string& front) {
         w.platform.picks.emplace_back(u"C:\\empty");
         w.platform.trees[u"C:\\empty"] = {};
         w.platform.SetForegroundTitle(front);
       },
       false,
       {"status Listing ...", "status Done!", "taskbar none", "flash?"}},
      {"a file the viewer did not write",
       [](World& w, const std::u16string& front) {
         w.FolderWith(2);
         w.platform.viewer.no_window_for = {u"C:\\t\\f2.pdf"};
         w.platform.ForegroundAt(19500, front);
       },
       false,
       {"status Listing ...", "awake on", "status Working ...", "taskbar normal", "max 2",
        "position 0", "taskbar 0/2", "position 1", "taskbar 1/2", "position 2", "taskbar 2/2",
        "status Done!", "taskbar error", "awake off", "flash?", kOneOfTwo, "taskbar none"}},
      {"an exception during the second file",
       [](World& w, const std::u16string& front) {
         w.FolderWith(2);
         w.platform.ClickAt(15000, [&w, front] {
           w.platform.SetForegroundTitle(front);
           throw Error(u"Out of memory");
         });
       },
       true,
       {"status Listing ...", "awake on", "status Working ...", "taskbar normal", "max 2",
        "position 0", "taskbar 0/2", "position 1", "taskbar 1/2", "taskbar none", "awake off",
        "flash?"}},
      {"a listing error",
       [](World& w, const std::u16string& front) {
         w.platform.picks.emplace_back(u"C:\\long");
         w.platform.listing_errors[u"C:\\long"] = u"The specified path is too long";
         w.platform.SetForegroundTitle(front);
       },
       true,
       // The status as it was before.
       {"status Listing ...", "status "}},
      {"a cancelled folder picker",
       [](World& w, const std::u16string& front) { w.platform.SetForegroundTitle(front); },
       false,
       {}},
  };
}

TEST(LongRun, EveryWayOutOfARunClearsTheTaskbarEndsTheAwakeRequestAndFlashesOnlyFromElsewhere) {
  for (const WayOut& way : WaysOut()) {
    for (const char16_t* front : {kMain, kNotepad}) {
      SCOPED_TRACE(std::string(way.name) +
                   (front == kMain ? ", main window in front" : ", elsewhere"));
      World world;
      way.setup(world, front);
      bool thrown = false;
      try {
        world.Run();
      } catch (const Error&) {
        thrown = true;
      }
      EXPECT_EQ(thrown, way.throws);
      Lines expected;
      for (const std::string& line : way.signals) {
        if (line != "flash?") {
          expected.push_back(line);
        } else if (front == kNotepad) {
          expected.push_back("flash");
        }
      }
      EXPECT_EQ(world.platform.signals, expected);
      EXPECT_FALSE(world.platform.awake);
    }
  }
}

}  // namespace
}  // namespace pagelift

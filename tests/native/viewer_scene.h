// One run over C:\t\f1.pdf on a desktop that a test arranges, and the
// windows of a person at the computer that it may add.
#pragma once

#include <functional>
#include <string>

#include "tests/native/resave_run_fixture.h"

namespace pagelift::testing {

using Window = FakeResavePlatform::Window;
using Setup = std::function<void(FakeResavePlatform&)>;

inline constexpr char16_t kMain[] = u"Corvitan Pagelift";
inline constexpr char16_t kNotes[] = u"notes.txt - Editor";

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

inline Window PersonsWindow(Window::Kind kind, const char16_t* title) {
  return Window{kind, title, {}};
}

}  // namespace pagelift::testing

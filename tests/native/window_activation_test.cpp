// Finding a window by its title over a fake platform: the match rules, the
// failures absorbed, and the activation requests.
#include "keys/window_activation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/error.h"
#include "base/utf8.h"
#include "tests/fakes/fake_keystroke_platform.h"

namespace pagelift {
namespace {

using testing::FakeKeystrokePlatform;

std::string Id(WindowHandle w) {
  return std::to_string(static_cast<std::uintptr_t>(w));
}

std::vector<std::string> ActivationOf(WindowHandle w) {
  return {"hotkey " + Id(w), "restore " + Id(w), "foreground " + Id(w)};
}

struct WindowActivationTest : ::testing::Test {
  FakeKeystrokePlatform desktop;
};

TEST_F(WindowActivationTest, TheMatchRules) {
  // Each case: the windows in enumeration order, the wanted title, and the
  // index of the window that must be found (-1: none).
  const struct {
    std::vector<std::u16string> titles;
    std::u16string wanted;
    int found;
  } cases[] = {
      {{u"Save As - Notes", u"Save As"}, u"Save As", 1},  // exact beats an earlier prefix
      {{u"save as"}, u"Save As", 0},
      {{u"Save As details"}, u"Save As", 0},
      {{u"Save"}, u"Save As", -1},  // a shorter title differs at its end
      {{u"Confirm Save As"}, u"Save As", -1},
      {{u"REPORT - Viewer"}, u"report", 0},
      {{u"report - viewer"}, u"REPORT", 0},
      {{u"\u00C9t\u00E9 - Viewer"}, u"\u00E9t\u00E9", -1},  // no folding outside ASCII
      {{u"\u00E9t\u00E9 - Viewer"}, u"\u00E9t\u00E9", 0},
      {{u"[x] - Viewer"}, u"{x}", -1},  // only the 26 letters fold
      {{u"Other", u"Report - Viewer", u"Report - Viewer 2"}, u"Report", 1},  // the first prefix
      {{u"First", u"Second"}, u"", 0},  // an empty title takes the first window
      {{}, u"", -1},
  };
  for (const auto& c : cases) {
    FakeKeystrokePlatform fresh;
    std::vector<WindowHandle> handles;
    for (const std::u16string& t : c.titles) handles.push_back(fresh.AddWindow(t));
    const bool found = ActivateWindowByTitle(fresh, c.wanted.c_str());
    SCOPED_TRACE(ToUtf8(c.wanted));
    EXPECT_EQ(found, c.found >= 0);
    if (c.found >= 0) {
      EXPECT_EQ(fresh.requests, ActivationOf(handles[c.found]));
      EXPECT_EQ(fresh.foreground, handles[c.found]);
    } else {
      EXPECT_TRUE(fresh.requests.empty()) << "nothing is sent when nothing matched";
    }
  }
}

TEST_F(WindowActivationTest, OnlyTheFirst259UnitsOfATitleTakePart) {
  const std::u16string title(300, u'x');
  const WindowHandle w = desktop.AddWindow(title);
  desktop.AddWindow(u"other");

  EXPECT_TRUE(ActivateWindowByTitle(desktop, title.substr(0, 259).c_str()));
  EXPECT_FALSE(ActivateWindowByTitle(desktop, title.substr(0, 260).c_str()));
  // The exact pass still finds the whole title.
  EXPECT_TRUE(ActivateWindowByTitle(desktop, title.c_str()));
  EXPECT_EQ(desktop.foreground, w);
}

TEST_F(WindowActivationTest, AMinimizedWindowIsRestored) {
  const WindowHandle w = desktop.AddWindow(u"Report - Viewer", true);
  EXPECT_TRUE(ActivateWindowByTitle(desktop, u"Report"));
  EXPECT_FALSE(desktop.Find(w)->minimized);
  EXPECT_EQ(desktop.requests, ActivationOf(w));
}

TEST_F(WindowActivationTest, AWindowClosedSinceTheLastCallIsNotFoundAgain) {
  const WindowHandle w = desktop.AddWindow(u"Report - Viewer");
  desktop.AddWindow(u"Unrelated");
  EXPECT_TRUE(ActivateWindowByTitle(desktop, u"Report"));
  desktop.CloseWindow(w);
  desktop.requests.clear();
  EXPECT_FALSE(ActivateWindowByTitle(desktop, u"Report"));
  EXPECT_TRUE(desktop.requests.empty());
}

TEST_F(WindowActivationTest, AWindowThatClosesBeforeTheRequestsStillCountsAsFound) {
  const WindowHandle w = desktop.AddWindow(u"Save As");
  desktop.before_desktop_call = [&](const char* call) {
    if (std::string(call) == "syscommand") desktop.CloseWindow(w);
  };
  EXPECT_TRUE(ActivateWindowByTitle(desktop, u"Save As"));
  EXPECT_EQ(desktop.requests, ActivationOf(w));
}

TEST_F(WindowActivationTest, FailuresInsideBecomeNotFound) {
  desktop.AddWindow(u"Save As details");
  for (const char* failing : {"find", "enum", "title", "syscommand", "foreground"}) {
    desktop.before_desktop_call = [&](const char* call) {
      if (std::string(call) == failing) throw std::runtime_error("gone");
    };
    EXPECT_FALSE(ActivateWindowByTitle(desktop, u"Save As")) << failing;
  }
}

TEST_F(WindowActivationTest, OnlyStandardExceptionsAreAbsorbed) {
  desktop.AddWindow(u"Save As");
  desktop.before_desktop_call = [](const char*) { throw 42; };
  EXPECT_THROW(ActivateWindowByTitle(desktop, u"Save As"), int);
}

TEST_F(WindowActivationTest, AFilterRefusesWindowsInBothPasses) {
  // Each case: the windows in enumeration order, with the filter's verdict
  // on each, the wanted title, and the index of the window found (-1: none).
  const struct {
    std::vector<std::pair<std::u16string, bool>> windows;
    std::u16string wanted;
    int found;
  } cases[] = {
      {{{u"Report", false}, {u"Report", true}}, u"Report", 1},           // the next exact match
      {{{u"Report", false}, {u"Report - Viewer", true}}, u"Report", 1},  // then the prefix pass
      {{{u"Report - Viewer", false}, {u"Report - Viewer 2", true}}, u"Report", 1},
      {{{u"Report", false}, {u"Report - Viewer", false}}, u"Report", -1},
      {{{u"About", false}, {u"Other", true}}, u"", 1},  // an empty title: the first allowed
  };
  for (const auto& c : cases) {
    FakeKeystrokePlatform fresh;
    std::vector<WindowHandle> handles;
    std::vector<WindowHandle> allowed;
    for (const auto& [title, allow] : c.windows) {
      handles.push_back(fresh.AddWindow(title));
      if (allow) allowed.push_back(handles.back());
    }
    const WindowFilter accept = [&](WindowHandle w) {
      return std::find(allowed.begin(), allowed.end(), w) != allowed.end();
    };
    SCOPED_TRACE(ToUtf8(c.wanted) + " case " + std::to_string(&c - cases));
    EXPECT_EQ(ActivateWindowByTitle(fresh, c.wanted.c_str(), accept), c.found >= 0);
    if (c.found >= 0) {
      EXPECT_EQ(fresh.requests, ActivationOf(handles[c.found]));
    } else {
      EXPECT_TRUE(fresh.requests.empty());
    }
  }
}

TEST_F(WindowActivationTest, EveryWindowTheSearchCouldTakeIsListedOnceAndNoneActivated) {
  const WindowHandle exact = desktop.AddWindow(u"report");
  const WindowHandle refused = desktop.AddWindow(u"Report - Hidden");
  const WindowHandle prefix = desktop.AddWindow(u"REPORT.PDF - Viewer");
  desktop.AddWindow(u"Other");
  const WindowHandle second_exact = desktop.AddWindow(u"Report");
  const WindowFilter accept = [&](WindowHandle w) { return w != refused; };
  EXPECT_EQ(FindWindowsByTitle(desktop, u"Report", accept),
            (std::vector<WindowHandle>{exact, second_exact, prefix}));
  EXPECT_TRUE(desktop.requests.empty());
}

TEST_F(WindowActivationTest, ActivationRequestsNameTheFoundWindowItself) {
  const WindowHandle w = desktop.AddWindow(u"Pagelift");
  EXPECT_TRUE(ActivateWindowByTitle(desktop, u"Page"));
  // The fake marks requests whose lParam is not the target window.
  EXPECT_EQ(desktop.requests, ActivationOf(w));
}

}  // namespace
}  // namespace pagelift

// A file's turn at the viewer's pace in virtual time, beside the same turn at
// the fixed pace: the same keys into the same windows, none later, each pause
// ended by what it stands for, and a second turn at the fixed pace for a
// file the quick turn left not re-saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "base/utf8.h"
#include "run/resave_run.h"
#include "run/turn_pace.h"
#include "tests/fakes/fake_resave_platform.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using testing::LinesWith;
using testing::ViewerBehaviour;

constexpr char16_t kFile[] = u"C:\\t\\f1.pdf";

std::int64_t TimeOf(const std::string& line) {
  return std::stoll(line.substr(0, line.find(' ')));
}
std::string WhatOf(const std::string& line) {
  return line.substr(line.find(' ') + 1);
}

// One file's turn, or turns, through a viewer that `set` describes.
struct Turn {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;
  FileTurnEnd end;

  Turn(const std::function<void(ViewerBehaviour&)>& set, RunPace pace,
       std::optional<std::int64_t> size = std::nullopt) {
    if (size) platform.sizes[kFile] = *size;
    set(platform.viewer);
    end = ResaveFile(platform, view, cancel_requested, kFile, platform.ReadFileStamp(kFile), pace);
  }

  // The lines of the first turn, or of the second (from its open on).
  Lines TurnLines(int which) const {
    Lines out;
    int opens = 0;
    for (const std::string& line : platform.timeline) {
      if (WhatOf(line).starts_with("open ")) ++opens;
      if (opens == which) out.push_back(line);
    }
    return out;
  }
  Lines Keys(int which = 1) const { return LinesWith(TurnLines(which), " keys "); }
  Lines Lost() const { return LinesWith(platform.timeline, " lost "); }
};

// The viewers of the table: every step's answer about 200 ms after its
// keys; a slow one; one whose window takes no keys for 1.5 s after it
// shows; one that never writes the file; one whose window never closes.
struct ViewerCase {
  const char* name;
  std::function<void(ViewerBehaviour&)> set;
  bool second_turn;
  std::size_t saves;
};

const ViewerCase kViewers[] = {
    {"quick",
     [](ViewerBehaviour& v) {
       v.window_after_ms = 200;
       v.save_as_after_ms = 200;
       v.confirm_after_ms = 200;
       v.save_ms = 200;
       v.closes_after_ms = 200;
     },
     false, 1},
    {"slow: window after 6 s, Save As after 2.5 s, the save 3 s",
     [](ViewerBehaviour& v) {
       v.window_after_ms = 6000;
       v.save_as_after_ms = 2500;
       v.save_ms = 3000;
     },
     false, 1},
    {"its window takes no keys for 1.5 s after it shows",
     [](ViewerBehaviour& v) {
       v.window_after_ms = 300;
       v.deaf_ms = 1500;
     },
     false, 1},
    {"it never saves", [](ViewerBehaviour& v) { v.never_saves = true; }, true, 0},
    {"its window never closes", [](ViewerBehaviour& v) { v.closes = false; }, false, 1},
    {"it never saves, and its window never closes",
     [](ViewerBehaviour& v) {
       v.never_saves = true;
       v.closes = false;
     },
     true, 0},
};

TEST(ViewersPace, TheSameKeysGoIntoTheSameWindowsAndNoneLaterThanAtTheFixedPace) {
  for (const ViewerCase& c : kViewers) {
    SCOPED_TRACE(c.name);
    const Turn fixed(c.set, RunPace::Fixed);
    const Turn quick(c.set, RunPace::Viewers);
    const Lines reference = fixed.Keys();
    const Lines keys = quick.Keys();
    ASSERT_FALSE(reference.empty());
    ASSERT_EQ(keys.size(), reference.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(WhatOf(keys[i]), WhatOf(reference[i]));
      EXPECT_LE(TimeOf(keys[i]), TimeOf(reference[i])) << keys[i] << " / " << reference[i];
    }
    EXPECT_LE(TimeOf(quick.TurnLines(1).back()), TimeOf(fixed.TurnLines(1).back()))
        << "the turn ends no later";
    EXPECT_EQ(fixed.Lost(), Lines{}) << "no key goes to a window before it takes keys";
    EXPECT_EQ(quick.Lost(), Lines{}) << "no key goes to a window before it takes keys";
    EXPECT_FALSE(fixed.end.second_turn) << "the fixed pace has none";
    EXPECT_EQ(quick.end.second_turn, c.second_turn);
    EXPECT_EQ(quick.platform.saved.size(), c.saves);
    EXPECT_EQ(fixed.platform.saved.size(), c.saves);
    EXPECT_GT(quick.platform.signs_asked, 0);
    EXPECT_EQ(fixed.platform.signs_asked, 0) << "the fixed pace looks for nothing";
  }
}

// The second turn is the fixed pace's own, from a new open, once the first
// turn's viewer is gone: its keys and their times after its open are those
// of a turn at the fixed pace.
TEST(ViewersPace, AFileLeftNotResavedGetsASecondTurnAtTheFixedPace) {
  const auto never_saves = [](ViewerBehaviour& v) { v.never_saves = true; };
  const Turn fixed(never_saves, RunPace::Fixed);
  const Turn quick(never_saves, RunPace::Viewers);
  ASSERT_TRUE(quick.end.second_turn);
  EXPECT_TRUE(quick.end.viewer_found);
  EXPECT_EQ(quick.platform.opens, 2);
  const Lines second = quick.TurnLines(2);
  ASSERT_FALSE(second.empty());
  const std::int64_t second_open = TimeOf(second.front());
  const Lines reference = fixed.Keys();
  const Lines keys = quick.Keys(2);
  ASSERT_EQ(keys.size(), reference.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(WhatOf(keys[i]), WhatOf(reference[i]));
    EXPECT_EQ(TimeOf(keys[i]) - second_open, TimeOf(reference[i])) << keys[i];
  }
  // The first turn's window was gone before the second open.
  const Lines first = quick.TurnLines(1);
  EXPECT_EQ(LinesWith(first, " closed f1.pdf - Viewer").size(), 1U);
}

// A viewer window that neither saves nor closes is asked to close before
// the second turn, and stays: the second turn's keys all go into the window
// its own open brought, none into the one that was there before it.
TEST(ViewersPace, ASecondTurnTypesOnlyIntoTheWindowItsOwnOpenBrought) {
  const Turn quick(
      [](ViewerBehaviour& v) {
        v.never_saves = true;
        v.closes = false;
      },
      RunPace::Viewers);
  ASSERT_TRUE(quick.end.second_turn);
  std::vector<const FakeResavePlatform::Window*> viewers;
  for (const FakeResavePlatform::Window& w : quick.platform.windows) {
    if (w.kind == FakeResavePlatform::Window::Viewer) viewers.push_back(&w);
  }
  ASSERT_EQ(viewers.size(), 2U) << "the first turn's window stayed, the second's too";
  // Topmost first: the second open's window, then the first's.
  const FakeResavePlatform::Window& second = *viewers[0];
  const FakeResavePlatform::Window& first = *viewers[1];
  EXPECT_EQ(first.close_requests, 1) << "asked to close before the second turn";
  // Each turn's keys for the viewer's window, its dialogs' aside.
  const auto into_the_window = [&](int turn) {
    return LinesWith(quick.Keys(turn), " > f1.pdf - Viewer").size();
  };
  EXPECT_EQ(into_the_window(1), 54U) << "Ctrl+Shift+S, the last Enter and 52 Alt+F4";
  EXPECT_EQ(first.got.size(), into_the_window(1));
  EXPECT_EQ(second.got.size(), into_the_window(2));
}

// A re-saved file gets no second turn, whatever its turn's pace; nor does
// one the fixed pace left not re-saved, or one cancelled.
TEST(ViewersPace, OnlyTheViewersPaceGivesASecondTurnAndOnlyForAFileNotResaved) {
  const struct {
    const char* name;
    RunPace pace;
    bool never_saves;
    bool cancel;
    bool second_turn;
  } cases[] = {
      {"re-saved at the viewer's pace", RunPace::Viewers, false, false, false},
      {"not re-saved at the viewer's pace", RunPace::Viewers, true, false, true},
      {"not re-saved at the fixed pace", RunPace::Fixed, true, false, false},
      {"cancelled at the viewer's pace", RunPace::Viewers, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeResavePlatform platform;
    FakeProgressView view{platform};
    platform.viewer.never_saves = c.never_saves;
    bool cancel_requested = c.cancel;
    const FileTurnEnd end =
        ResaveFile(platform, view, cancel_requested, kFile, platform.ReadFileStamp(kFile), c.pace);
    EXPECT_EQ(end.second_turn, c.second_turn);
    EXPECT_EQ(platform.opens, c.second_turn ? 2 : 1);
  }
}

// Every step of a quick viewer goes as soon as its window has been up for
// 200 ms and answers: 1.6 s for the whole turn, against 10.1 s.
TEST(ViewersPace, AQuickViewersTurnWaitsOnlyForWhatEachPauseStandsFor) {
  const Turn quick(kViewers[0].set, RunPace::Viewers);
  EXPECT_EQ(quick.Keys(), (Lines{
                              "400 keys ^+S > f1.pdf - Viewer",
                              "800 keys ~ > Save As",
                              "1200 keys {LEFT} > Confirm Save As",
                              "1200 keys ~ > Confirm Save As",
                              "1400 keys ~ > f1.pdf - Viewer",
                              "1400 keys %{F4} > f1.pdf - Viewer",
                          }));
  EXPECT_EQ(quick.platform.timeline.back(), "1600 poll f1: none");
  // Looked for every 100 ms: the window at 100 and 200 ms, the Save As at
  // 500 and 600 ms after the keys at 400, the window gone at 1600, which
  // the close loop then takes as seen.
  EXPECT_EQ(LinesWith(quick.platform.timeline, " poll f1"),
            (Lines{"100 poll f1: none", "200 poll f1: found", "1400 poll f1: found",
                   "1500 poll f1: found", "1600 poll f1: none"}));
  EXPECT_EQ(LinesWith(quick.platform.timeline, " poll Save As"),
            (Lines{"500 poll Save As: none", "600 poll Save As: found"}));
}

// The pause after the Enter that answers the overwrite question ends once
// the file is written anew and its writer has closed it, at the latest
// after the settle time (5 s for 10 MB).
TEST(ViewersPace, TheSettlePauseEndsOnceTheFileIsWrittenAndClosed) {
  const struct {
    const char* name;
    std::function<void(ViewerBehaviour&)> set;
    std::optional<std::int64_t> size;
    std::int64_t close_keys_after_ms;  // from the Enter that answered yes
  } cases[] = {
      {"written at once", [](ViewerBehaviour&) {}, 10'000'000, 0},
      {"held open to write for 1 s", [](ViewerBehaviour& v) { v.save_ms = 1000; }, 10'000'000,
       1000},
      {"held open for longer than the settle time", [](ViewerBehaviour& v) { v.save_ms = 9000; },
       10'000'000, 5000 + 500},
      {"never written", [](ViewerBehaviour& v) { v.never_saves = true; }, 10'000'000, 5000},
      {"never written, a small file", [](ViewerBehaviour& v) { v.never_saves = true; },
       std::nullopt, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Turn quick(c.set, RunPace::Viewers, c.size);
    const Lines keys = quick.Keys();
    const Lines yes = LinesWith(keys, "keys ~ > Confirm Save As");
    const Lines close = LinesWith(keys, "keys %{F4}");
    ASSERT_EQ(yes.size(), 1U);
    ASSERT_FALSE(close.empty());
    EXPECT_EQ(TimeOf(close.front()) - TimeOf(yes.front()), c.close_keys_after_ms);
  }
}

// A window that stays gets its Alt+F4 as at the fixed pace, the second a
// second after the first and then every 4 s, while the loop looks for it
// every 100 ms in between.
TEST(ViewersPace, AWindowThatStaysIsPressedNoMoreOftenThanAtTheFixedPace) {
  const auto stays = [](ViewerBehaviour& v) { v.closes = false; };
  const Turn fixed(stays, RunPace::Fixed);
  const Turn quick(stays, RunPace::Viewers);
  const Lines reference = LinesWith(fixed.Keys(), "%{F4}");
  const Lines presses = LinesWith(quick.Keys(), "%{F4}");
  ASSERT_EQ(reference.size(), 52U) << "the close keys and 51 rounds";
  ASSERT_EQ(presses.size(), reference.size());
  for (std::size_t i = 1; i < presses.size(); ++i) {
    EXPECT_EQ(TimeOf(presses[i]) - TimeOf(presses[i - 1]),
              TimeOf(reference[i]) - TimeOf(reference[i - 1]))
        << presses[i];
  }
  const Lines polls = LinesWith(quick.TurnLines(1), " poll f1");
  const std::int64_t look = TimeOf(presses[5]) + 100;
  EXPECT_EQ(std::count_if(polls.begin(), polls.end(),
                          [&](const std::string& line) { return TimeOf(line) == look; }),
            1)
      << "a look 100 ms after a press";
  EXPECT_GT(polls.size(), 40U * 51U) << "about every 100 ms over 51 rounds of 4 s";
}

// A run at the pace chosen before it: each file's turn at that pace, a
// second turn where it was needed, counted in the box at the end; the
// progress steps once a file, second turn or not.
TEST(ViewersPace, TheRunTakesThePaceChosenAndItsBoxCountsTheSecondTurns) {
  const struct {
    const char* name;
    RunPace pace;
    bool never_saves;
    int opens;
    const char* second_turns;  // the box's line, or null for none
    int longest_ms;
  } cases[] = {
      {"the viewer's pace, every file re-saved", RunPace::Viewers, false, 3, nullptr, 3 * 2000},
      {"the viewer's pace, no file re-saved", RunPace::Viewers, true, 6,
       "3 files needed a second turn at the fixed pace.", 3 * (3000 + 10100)},
      {"the fixed pace, no file re-saved", RunPace::Fixed, true, 3, nullptr, 3 * 10100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeResavePlatform platform;
    FakeProgressView view{platform};
    bool cancel_requested = false;
    view.answer = c.pace;
    platform.viewer.never_saves = c.never_saves;
    platform.PickFolderWith(3);
    RunResave(platform, view, cancel_requested);
    EXPECT_EQ(platform.opens, c.opens);
    const Lines positions = LinesWith(platform.timeline, " position ");
    ASSERT_EQ(positions.size(), 4U) << "0, then one step a file";
    EXPECT_TRUE(positions.back().ends_with(" position 3"));
    const std::u16string box = c.never_saves
                                   ? (view.warnings.empty() ? u"" : view.warnings.back())
                                   : (view.summaries.empty() ? u"" : view.summaries.back());
    ASSERT_FALSE(box.empty());
    const std::string text = ToUtf8(box);
    EXPECT_EQ(text.find("second turn") != std::string::npos, c.second_turns != nullptr) << text;
    if (c.second_turns) {
      EXPECT_NE(text.find(c.second_turns), std::string::npos) << text;
    }
    EXPECT_LE(TimeOf(platform.timeline.back()), c.longest_ms);
  }
}

}  // namespace
}  // namespace pagelift

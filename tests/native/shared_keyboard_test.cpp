// A person works at the computer during a run: each key sequence waits for a
// pause in their typing and clicking, on top of every pause and poll of the
// file; their keys never reach the viewer; and the front goes back to the
// window they work in after each sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "run/resave_run.h"
#include "tests/fakes/fake_resave_platform.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using Window = FakeResavePlatform::Window;
using testing::LinesWith;

constexpr char16_t kNotes[] = u"notes.txt - Editor";
constexpr char16_t kMail[] = u"Inbox - Mail";

std::int64_t TimeOf(const std::string& line) {
  return std::stoll(line.substr(0, line.find(' ')));
}
std::string WhatOf(const std::string& line) {
  return line.substr(line.find(' ') + 1);
}

// A run over C:\t\f1.pdf ... fN.pdf with the person's editor in front when
// it starts, clicked into as the run begins, on a desktop that `setup`
// arranges further.
struct Scene {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;

  explicit Scene(const std::function<void(Scene&)>& setup, int files = 1) {
    platform.PickFolderWith(files);
    platform.AddWindow({Window::Other, kNotes, {}});
    platform.SetForegroundTitle(kNotes);
    platform.ClicksInto(0, kNotes);
    setup(*this);
    RunResave(platform, view, cancel_requested);
  }
  // What the run did to the desktop, in order: its polls and its keys.
  Lines Acts() const {
    Lines out;
    for (const std::string& line : platform.timeline) {
      const std::string what = WhatOf(line);
      if (what.starts_with("poll ") || what.starts_with("keys ")) out.push_back(line);
    }
    return out;
  }
  Lines Matching(const std::string& what) const { return LinesWith(platform.timeline, what); }
  // The person's letters that reached a window of the viewer's.
  std::u16string LettersInTheViewer() const {
    std::u16string letters;
    for (const Window& w : platform.windows) {
      if (!w.file.empty()) letters += w.typed;
    }
    return letters;
  }
  const Window& Named(const std::u16string& title) const { return *platform.FindTitle(title); }
};

// Each act's time is at least its time with nobody there plus what the
// acts before it were held up: no pause and no poll is shorter than with
// nobody at the computer.
void ExpectNothingShortened(const Scene& scene, const Scene& alone, const std::string& what) {
  const Lines acts = scene.Acts();
  const Lines reference = alone.Acts();
  ASSERT_EQ(acts.size(), reference.size()) << what;
  for (std::size_t i = 0; i < acts.size(); ++i) {
    EXPECT_EQ(WhatOf(acts[i]), WhatOf(reference[i])) << what;
    if (i == 0) continue;
    EXPECT_GE(TimeOf(acts[i]) - TimeOf(acts[i - 1]),
              TimeOf(reference[i]) - TimeOf(reference[i - 1]))
        << what << ": " << acts[i - 1] << " to " << acts[i];
  }
}

// No sequence goes in less than 1.5 s after the person's last letter or
// click before it, but those that follow the Save As's Enter (the Left, the
// confirmation's Enter and the last Enter): the viewer has kept the front
// since that Enter, the person is not interrupted again, and their keys wait
// meanwhile.
void ExpectEachSequenceInAPause(const Scene& scene, const std::string& what) {
  int follow_ons = 0;
  for (const std::string& line : scene.Matching(" keys ")) {
    if (follow_ons > 0) {
      --follow_ons;
      continue;
    }
    if (line.find(" keys ~ > Save As") != std::string::npos) follow_ons = 3;
    const std::int64_t at = TimeOf(line);
    std::int64_t last = -1'000'000;
    for (std::int64_t input : scene.platform.others_input_ms) {
      if (input <= at) last = std::max(last, input);
    }
    EXPECT_GE(at - last, 1500) << what << ": " << line;
  }
}

// A moment of the person's: a word typed from `at_ms`, a letter every
// `ms_a_letter`; or, with no word, a mouse button held that long.
struct PersonsMoment {
  const char* when;
  std::int64_t at_ms;
  const char16_t* word;
  std::int32_t ms_a_letter;
};

void Play(Scene& s, const PersonsMoment& moment) {
  if (moment.word) {
    s.platform.TypesAt(moment.at_ms, moment.word, moment.ms_a_letter);
  } else {
    s.platform.HoldsButton(moment.at_ms, moment.at_ms + moment.ms_a_letter);
  }
}

// The person changed nothing of the file's run: the same saves and keys as
// with nobody there, each sequence in a pause of theirs, none of their
// letters in the viewer and every one in their editor.
void ExpectTheSameFileBeside(const Scene& scene, const Scene& alone, const std::string& what) {
  EXPECT_EQ(scene.platform.saved, alone.platform.saved) << what;
  EXPECT_EQ(scene.platform.keys_sent, alone.platform.keys_sent) << what;
  ExpectEachSequenceInAPause(scene, what);
  EXPECT_EQ(ToUtf8(scene.LettersInTheViewer()), "") << what;
  EXPECT_EQ(scene.Named(kNotes).typed.size(),
            static_cast<std::size_t>(scene.platform.letters_typed))
      << what << ": every letter in the editor";
}

// The person types a word or clicks just before each of the file's seven
// sequences, during a dialog wait and during the settle pause. The file is
// re-saved all the same, each sequence waits for the pause, no pause or poll
// is shortened, and none of their letters reaches the viewer.
TEST(SharedKeyboard, EachSequenceWaitsForAPauseInThePersonsTyping) {
  const Scene alone([](Scene& s) { s.platform.viewer.closes = false; });
  ASSERT_EQ(alone.platform.saved.size(), 1U);
  ASSERT_EQ(alone.Matching(" keys ").front(), "2500 keys ^+S > f1.pdf - Viewer");
  const PersonsMoment moments[] = {
      {"before ^+S", 1800, u"hello", 150},
      {"during the Save As wait", 2800, u"quick", 150},
      {"before the Save As's Enter", 4600, u"yes", 150},
      {"before {LEFT}", 6200, u"no", 150},
      {"before the confirmation's Enter", 6900, u"nn", 150},
      {"before the last Enter", 7500, u"yy", 150},
      {"in the settle pause", 8000, u"settle", 150},
      {"between two Alt+F4 of the close loop", 12500, u"close", 150},
      {"all through the file", 500, u"word word word", 700},
      {"a click just before ^+S", 2400, nullptr, 50},
  };
  for (const auto& moment : moments) {
    const Scene scene([&](Scene& s) {
      s.platform.viewer.closes = false;
      Play(s, moment);
    });
    const std::string what = moment.when;
    ExpectTheSameFileBeside(scene, alone, what);
    ExpectNothingShortened(scene, alone, what);
  }
}

// At the viewer's pace the keys go sooner, and still each sequence waits
// for the person's pause and goes in whole: the same keys as with nobody
// there, none of the person's letters in the viewer, every one in their
// editor.
TEST(SharedKeyboard, AtTheViewersPaceEachSequenceStillWaitsForAPause) {
  const auto at_viewers_pace = [](Scene& s) {
    s.view.answer = RunPace::Viewers;
    s.platform.viewer.window_after_ms = 200;
    s.platform.viewer.save_as_after_ms = 200;
    s.platform.viewer.confirm_after_ms = 200;
  };
  const Scene alone(at_viewers_pace);
  ASSERT_EQ(alone.platform.saved.size(), 1U);
  const PersonsMoment moments[] = {
      {"before ^+S", 100, u"hello", 100},
      {"during the Save As wait", 600, u"quick", 100},
      {"before the confirmation's keys", 1000, u"yes", 100},
      {"all through the file", 0, u"word word word", 400},
      {"a button held over the Save As", 500, nullptr, 1200},
  };
  for (const auto& moment : moments) {
    const Scene scene([&](Scene& s) {
      at_viewers_pace(s);
      Play(s, moment);
    });
    const std::string what = moment.when;
    ExpectTheSameFileBeside(scene, alone, what);
  }
}

// While the run waits, the window says so and the taskbar button shows the
// run paused; both go back to work when the keys are in.
TEST(SharedKeyboard, TheWindowSaysTheRunWaitsForAPause) {
  const Scene scene([](Scene& s) { s.platform.TypesAt(1800, u"hello"); });
  EXPECT_EQ(scene.Matching("status"),
            (Lines{"0 status Listing ...", "0 status Working ...", "2500 status Waiting ...",
                   "3900 status Working ...", "11500 status Done!"}));
  EXPECT_EQ(scene.Matching(" keys ^+S"), Lines{"3900 keys ^+S > f1.pdf - Viewer"});
  const auto& signals = scene.platform.signals;
  const auto paused = std::find(signals.begin(), signals.end(), "taskbar paused");
  ASSERT_NE(paused, signals.end());
  EXPECT_EQ(*(paused + 1), "taskbar normal");
}

// A mouse button held down (a drag) holds the run as long as it is held,
// and for the pause after it.
TEST(SharedKeyboard, AHeldMouseButtonHoldsTheRun) {
  const Scene scene([](Scene& s) { s.platform.HoldsButton(2000, 30000); });
  EXPECT_EQ(scene.Matching(" keys ^+S"), Lines{"31500 keys ^+S > f1.pdf - Viewer"});
  EXPECT_EQ(scene.platform.saved.size(), 1U);
}

// Somebody types for ten minutes on end: the run waits ten minutes, types
// nothing meanwhile, and re-saves the file after them. Cancel during such a
// wait ends the run there: the file is given up, its viewer asked to close
// rather than typed into, and no further file is opened.
TEST(SharedKeyboard, TypingForTenMinutesHoldsTheRunAndCancelEndsIt) {
  const std::u16string ten_minutes(3000, u'a');  // a letter every 200 ms
  const Scene held(
      [&](Scene& s) {
        FakeResavePlatform& p = s.platform;
        p.TypesAt(2000, ten_minutes, 200);
      },
      2);
  EXPECT_EQ(held.Matching(" keys ^+S").front(), "603300 keys ^+S > f1.pdf - Viewer");
  EXPECT_EQ(held.platform.saved.size(), 2U);
  EXPECT_EQ(ToUtf8(held.LettersInTheViewer()), "");

  const Scene cancelled(
      [&](Scene& s) {
        s.platform.TypesAt(2000, ten_minutes, 200);
        s.platform.ClickAt(300000, [&s] { RequestCancel(s.view, s.cancel_requested); });
      },
      2);
  EXPECT_EQ(cancelled.Matching(" keys "), Lines{}) << "nothing typed while the person typed";
  EXPECT_EQ(cancelled.Matching("close request"), Lines{"300100 close request f1.pdf - Viewer"});
  EXPECT_EQ(cancelled.Matching("open "), Lines{"0 open C:\\t\\f1.pdf"});
  EXPECT_TRUE(cancelled.platform.saved.empty());
  EXPECT_EQ(ToUtf8(cancelled.LettersInTheViewer()), "");
  EXPECT_LE(TimeOf(cancelled.Matching("status Done!").front()), 300100 + 5000);
  for (const Window& w : cancelled.platform.windows) {
    EXPECT_TRUE(w.file.empty()) << "left open: " << ToUtf8(w.title);
  }
  ASSERT_EQ(cancelled.view.warnings.size(), 1U);
  EXPECT_NE(cancelled.view.warnings[0].find(u"C:\\t\\f1.pdf"), std::u16string::npos);
}

// While a person is at work, the dialogs the system draws are answered
// through their buttons: only Ctrl+Shift+S and Alt+F4 take the front for
// the viewer. Where nobody is at work, or the buttons cannot be read, the
// keys go as always.
TEST(SharedKeyboard, TheSystemsDialogsAreAnsweredThroughTheirButtonsWhileAPersonIsAtWork) {
  const Lines kAllKeys = {"^+S > f1.pdf - Viewer",    "~ > Save As",
                          "{LEFT} > Confirm Save As", "~ > Confirm Save As",
                          "~ > f1.pdf - Viewer",      "%{F4} > f1.pdf - Viewer"};
  const struct {
    const char* what;
    std::function<void(FakeResavePlatform&)> setup;
    Lines keys;
    Lines presses;
  } cases[] = {
      {"nobody at the computer", [](FakeResavePlatform&) {}, kAllKeys, {}},
      {"a person who clicked into their editor as the run began",
       [](FakeResavePlatform& p) { p.ClicksInto(0, kNotes); },
       {"^+S > f1.pdf - Viewer", "%{F4} > f1.pdf - Viewer"},
       {"pressed 1 in Save As", "pressed 6 in Confirm Save As"}},
      {"a person typing while the Save As is up",
       [](FakeResavePlatform& p) {
         p.ClicksInto(0, kNotes);
         p.TypesAt(4000, u"abc");
       },
       {"^+S > f1.pdf - Viewer", "%{F4} > f1.pdf - Viewer"},
       {"pressed 1 in Save As", "pressed 6 in Confirm Save As"}},
      {"a person at work, the dialogs' buttons unreadable",
       [](FakeResavePlatform& p) {
         p.viewer.save_as_buttons_readable = false;
         p.viewer.confirm_buttons_readable = false;
         p.ClicksInto(0, kNotes);
       },
       kAllKeys,
       {}},
      {"a person whose last click came 10 s and more before the dialogs",
       [](FakeResavePlatform& p) {
         p.viewer.window_after_ms = 9000;
         p.ClicksInto(0, kNotes);
       },
       kAllKeys,
       {}},
  };
  for (const auto& c : cases) {
    FakeResavePlatform platform;
    FakeProgressView view{platform};
    bool cancel_requested = false;
    platform.PickFolderWith(1);
    platform.AddWindow({Window::Other, kNotes, {}});
    platform.SetForegroundTitle(kNotes);
    c.setup(platform);
    RunResave(platform, view, cancel_requested);

    EXPECT_EQ(platform.saved, std::vector<std::u16string>{u"C:\\t\\f1.pdf"}) << c.what;
    EXPECT_EQ(platform.keys_sent, c.keys) << c.what;
    Lines presses;
    for (const std::string& line : LinesWith(platform.timeline, "pressed ")) {
      presses.push_back(WhatOf(line));
    }
    EXPECT_EQ(presses, c.presses) << c.what;
    EXPECT_EQ(ToUtf8(platform.FindTitle(kNotes)->typed), platform.letters_typed == 0 ? "" : "abc")
        << c.what;
  }
}

// The front goes back only to where the person works: the window their own
// last key or click went to. A window that came up by itself, of whatever
// process, gets nothing back, nor does this program's own window; a person
// who moved on to another window gets that one back. Their keys that came
// while the viewer was in front wait and reach their window, in order.
TEST(SharedKeyboard, TheFrontGoesBackOnlyToWhereThePersonWorks) {
  constexpr char16_t kConsole[] = u"C:\\Viewer\\viewer.exe";
  constexpr char16_t kChat[] = u"Chat";
  constexpr char16_t kDraft[] = u"f1 draft - Writer";
  const struct {
    const char* what;
    std::function<void(FakeResavePlatform&)> setup;
    std::u16string given_back;          // the window the run gave the front to, if any
    std::vector<std::u16string> never;  // windows the run never gave it to
    std::u16string front_at_the_end;    // given the front once the viewer closed
    Lines handed_over = {};             // when held letters reached their window
  } cases[] = {
      {"the person's window, typed into while the viewer is in front",
       [](FakeResavePlatform& p) {
         p.ClicksInto(0, kNotes);
         p.TypesAt(8000, u"abc");
       },
       kNotes,
       {},
       kNotes,
       {"8000 held letters typed into notes.txt - Editor"}},
      {"a window that came up by itself with the viewer and stays in front of it",
       [&](FakeResavePlatform& p) {
         p.At(600, "a console comes up", [&p, &kConsole] {
           p.AddWindow({Window::Other, kConsole, {}});
           p.SetForegroundTitle(kConsole);
         });
       },
       u"",
       {kConsole, kNotes},
       u""},
      {"the person's window, typed into while the viewer keeps the front from the Save As's "
       "Enter to the last Enter, its dialogs' buttons unreadable: their letters wait until then",
       [](FakeResavePlatform& p) {
         p.viewer.save_as_buttons_readable = false;
         p.viewer.confirm_buttons_readable = false;
         p.ClicksInto(0, kNotes);
         p.TypesAt(5100, u"abcdefghij");
       },
       kNotes,
       {},
       kNotes,
       {"7600 held letters typed into notes.txt - Editor"}},
      {"the person's window, typed into as the Save As comes: its Save and the question's Yes "
       "are pressed, the front goes back at once",
       [](FakeResavePlatform& p) {
         p.ClicksInto(0, kNotes);
         p.TypesAt(5100, u"abcdefghij");
       },
       kNotes,
       {},
       kNotes,
       {"5100 held letters typed into notes.txt - Editor"}},
      {"this program's own window, where Go was clicked",
       [](FakeResavePlatform& p) { p.ClicksInto(0, u"Corvitan Pagelift"); },
       u"",
       {kNotes},
       u""},
      {"a person who moved on to another window",
       [](FakeResavePlatform& p) {
         p.AddWindow({Window::Other, kMail, {}});
         p.ClicksInto(0, kNotes);
         p.ClicksInto(3000, kMail);
         p.TypesAt(8000, u"abc");
       },
       kMail,
       {kNotes},
       kMail,
       {"8000 held letters typed into Inbox - Mail"}},
      {"a program that takes the front by itself every 2.3 s",
       [&](FakeResavePlatform& p) {
         p.AddWindow({Window::Other, kChat, {}});
         p.ClicksInto(0, kNotes);
         for (std::int64_t at = 2300; at < 12000; at += 2300) p.ForegroundAt(at, kChat);
       },
       u"",
       {kChat, kNotes},
       u""},
      {"the person's window titled like the file since before its open, typed into while the "
       "viewer is awaited: their letters go straight in",
       [&](FakeResavePlatform& p) {
         p.viewer.window_after_ms = 2500;
         p.AddWindow({Window::Other, kDraft, {}});
         p.ClicksInto(0, kDraft);
         p.TypesAt(300, u"abc");
       },
       kDraft,
       {},
       kDraft,
       {}},
      {"a window the viewer's wait may take, clicked and typed into before the wait took it: "
       "the letters wait for the person's own window",
       [](FakeResavePlatform& p) {
         // A viewer that runs already: the window is no process's the open
         // started. It comes up while they type in their notes.
         p.viewer.started_by_open = false;
         p.viewer.window_after_ms = 300;
         p.TypesAt(300, u"x");
         p.ClicksInto(400, u"f1.pdf - Viewer");
         p.TypesAt(500, u"abc", 100);
         p.ClicksInto(900, kNotes);
       },
       kNotes,
       {},
       kNotes,
       {"1000 held letters typed into notes.txt - Editor"}},
  };
  for (const auto& c : cases) {
    FakeResavePlatform platform;
    FakeProgressView view{platform};
    bool cancel_requested = false;
    platform.PickFolderWith(1);
    platform.AddWindow({Window::Other, kNotes, {}});
    platform.SetForegroundTitle(kNotes);
    c.setup(platform);
    RunResave(platform, view, cancel_requested);

    EXPECT_EQ(platform.saved.size(), 1U) << c.what;
    std::u16string in_viewers;
    for (const Window& w : platform.windows) {
      if (!w.file.empty()) in_viewers += w.typed;
      if (w.file.empty() && w.kind == Window::Other) {
        EXPECT_TRUE(w.got.empty()) << c.what << ": keys into " << ToUtf8(w.title);
      }
    }
    EXPECT_EQ(ToUtf8(in_viewers), "") << c.what;
    EXPECT_EQ(LinesWith(platform.timeline, "held letters"), c.handed_over) << c.what;
    int typed_into_theirs = 0;
    for (const Window& w : platform.windows) {
      if (w.title == c.given_back) typed_into_theirs = static_cast<int>(w.typed.size());
    }
    EXPECT_EQ(typed_into_theirs, platform.letters_typed) << c.what << ": letters in their window";
    if (!c.given_back.empty()) {
      EXPECT_GE(platform.FindTitle(c.given_back)->activations, 1) << c.what;
    }
    for (const std::u16string& title : c.never) {
      EXPECT_EQ(platform.FindTitle(title)->activations, 0) << c.what << ": " << ToUtf8(title);
    }
    if (!c.front_at_the_end.empty()) {
      const std::int64_t closed = TimeOf(LinesWith(platform.timeline, "closed f1.pdf").front());
      const auto& fronts = platform.fronts;
      EXPECT_TRUE(std::any_of(fronts.begin(), fronts.end(),
                              [&](const auto& front) {
                                return front.first >= closed && front.second == c.front_at_the_end;
                              }))
          << c.what << ": their window in front once the viewer closed";
    }
  }
}

}  // namespace
}  // namespace pagelift

// The keyboard watch's rule: nobody else's key reaches a kept window but
// waits for their own, in order; none of the program's own keys reaches
// another window; and no key is left down.
#include "watch/key_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/virtual_keys.h"

namespace pagelift {
namespace {

struct Event {
  std::uint8_t vk;
  bool up;
  bool own;
  bool keeping;
  bool covered;
  char verdict;  // '-' goes, 'x' dropped, 'h' held
};

// Names for the plain bools in the rows below, in the order of Event's fields; a swapped pair
// would still compile.
constexpr bool kDown = false, kUp = true;
constexpr bool kOwn = true, kOthers = false;
constexpr bool kKeeping = true, kFree = false;
constexpr bool kCovered = true, kElsewhere = false;

KeyEvent Of(const Event& e) {
  return {e.vk, 0, e.up ? 2U : 0U};
}

char VerdictOf(KeyGuard::Verdict verdict) {
  switch (verdict) {
    case KeyGuard::Verdict::Pass:
      return '-';
    case KeyGuard::Verdict::Drop:
      return 'x';
    case KeyGuard::Verdict::Hold:
      return 'h';
  }
  return '?';
}

// "A+ A-": the keys of `events`, pressed or let go, in order.
std::string Keys(const std::vector<KeyEvent>& events) {
  std::string out;
  for (const KeyEvent& e : events) {
    if (!out.empty()) out += ' ';
    out += static_cast<char>(e.vk >= 'A' && e.vk <= 'Z' ? e.vk : '#');
    out += KeyGuard::IsRelease(e) ? '-' : '+';
  }
  return out;
}

TEST(KeyGuard, HoldsOnlyWhatIsNotMeantForTheWindowInFront) {
  const struct {
    const char* what;
    std::vector<Event> events;
    std::string held;  // what is held at the end, in order
  } cases[] = {
      {"nothing kept: every key goes",
       {{'A', kDown, kOthers, kFree, kElsewhere, '-'},
        {'A', kUp, kOthers, kFree, kElsewhere, '-'},
        {'S', kDown, kOwn, kFree, kElsewhere, '-'},
        {'S', kUp, kOwn, kFree, kElsewhere, '-'}},
       ""},
      {"a person's key while a kept window is in front waits, press and release",
       {{'A', kDown, kOthers, kKeeping, kCovered, 'h'},
        {'A', kUp, kOthers, kKeeping, kCovered, 'h'}},
       "A+ A-"},
      {"the program's own keys into a kept window",
       {{vk::Control, kDown, kOwn, kKeeping, kCovered, '-'},
        {'S', kDown, kOwn, kKeeping, kCovered, '-'},
        {'S', kUp, kOwn, kKeeping, kCovered, '-'},
        {vk::Control, kUp, kOwn, kKeeping, kCovered, '-'}},
       ""},
      {"the program's own keys while another window took the front: the modifiers go, the key "
       "does not",
       {{vk::Control, kDown, kOwn, kKeeping, kElsewhere, '-'},
        {vk::Shift, kDown, kOwn, kKeeping, kElsewhere, '-'},
        {'S', kDown, kOwn, kKeeping, kElsewhere, 'x'},
        {'S', kUp, kOwn, kKeeping, kElsewhere, 'x'},
        {vk::Shift, kUp, kOwn, kKeeping, kElsewhere, '-'},
        {vk::Control, kUp, kOwn, kKeeping, kElsewhere, '-'}},
       ""},
      {"a person's key into their own window while windows are kept",
       {{'A', kDown, kOthers, kKeeping, kElsewhere, '-'},
        {'A', kUp, kOthers, kKeeping, kElsewhere, '-'}},
       ""},
      {"a person's key that repeats while the viewer comes to the front: the repeat and its "
       "release wait behind it",
       {{'A', kDown, kOthers, kKeeping, kElsewhere, '-'},
        {'A', kDown, kOthers, kKeeping, kCovered, 'h'},
        {'A', kUp, kOthers, kKeeping, kCovered, 'h'}},
       "A+ A-"},
      {"held, then the front goes elsewhere: what comes after waits behind it, in order",
       {{'A', kDown, kOthers, kKeeping, kCovered, 'h'},
        {'A', kUp, kOthers, kKeeping, kElsewhere, 'h'},
        {'B', kDown, kOthers, kKeeping, kElsewhere, 'h'},
        {'B', kUp, kOthers, kKeeping, kElsewhere, 'h'}},
       "A+ A- B+ B-"},
      {"a key pressed before the viewer came lets go at once, past what waits",
       {{'A', kDown, kOthers, kKeeping, kElsewhere, '-'},
        {'B', kDown, kOthers, kKeeping, kCovered, 'h'},
        {'A', kUp, kOthers, kKeeping, kCovered, '-'},
        {'B', kUp, kOthers, kKeeping, kCovered, 'h'}},
       "B+ B-"},
      {"a person's Shift is theirs, not the program's: it waits with their keys",
       {{vk::LShift, kDown, kOthers, kKeeping, kCovered, 'h'},
        {'A', kDown, kOthers, kKeeping, kCovered, 'h'},
        {'A', kUp, kOthers, kKeeping, kCovered, 'h'},
        {vk::LShift, kUp, kOthers, kKeeping, kCovered, 'h'}},
       "#+ A+ A- #-"},
      {"the program's keys go while the person's wait",
       {{'A', kDown, kOthers, kKeeping, kCovered, 'h'},
        {vk::Return, kDown, kOwn, kKeeping, kCovered, '-'},
        {vk::Return, kUp, kOwn, kKeeping, kCovered, '-'}},
       "A+"},
  };
  for (const auto& c : cases) {
    KeyGuard guard;
    std::string verdicts;
    std::string expected;
    for (const Event& e : c.events) {
      verdicts += VerdictOf(guard.Judge(Of(e), {e.own, e.keeping, e.covered}));
      expected += e.verdict;
    }
    EXPECT_EQ(verdicts, expected) << c.what;
    EXPECT_EQ(guard.HoldsAny(), !c.held.empty()) << c.what;
    EXPECT_EQ(Keys(guard.TakeHeld()), c.held) << c.what;
    EXPECT_FALSE(guard.HoldsAny()) << c.what;
  }
}

// Once handed over, the held keys count as gone: the next key goes at once,
// and a release of a key whose press was handed over goes too.
TEST(KeyGuard, HandedOverKeysLeaveNothingWaiting) {
  KeyGuard guard;
  EXPECT_EQ(guard.Judge({'A', 0, 0}, {kOthers, kKeeping, kCovered}), KeyGuard::Verdict::Hold);
  EXPECT_EQ(Keys(guard.TakeHeld()), "A+");
  EXPECT_EQ(guard.Judge({'A', 0, 2}, {kOthers, kKeeping, kElsewhere}), KeyGuard::Verdict::Pass);
  EXPECT_EQ(guard.Judge({'B', 0, 0}, {kOthers, kKeeping, kElsewhere}), KeyGuard::Verdict::Pass);
}

// With no window to hand them to, the held keys are let go of: nothing is
// typed, and a key whose press went but whose release waited is let go, so
// that none stays down.
TEST(KeyGuard, ForgottenKeysLeaveNoKeyDown) {
  KeyGuard guard;
  const KeyArrival elsewhere{kOthers, kKeeping, kElsewhere};
  const KeyArrival covered{kOthers, kKeeping, kCovered};
  EXPECT_EQ(guard.Judge({'A', 0, 0}, elsewhere), KeyGuard::Verdict::Pass);
  EXPECT_EQ(guard.Judge({'B', 0, 0}, covered), KeyGuard::Verdict::Hold);
  EXPECT_EQ(guard.Judge({'A', 0, 0}, covered), KeyGuard::Verdict::Hold);  // a repeat
  EXPECT_EQ(guard.Judge({'A', 0, 2}, covered), KeyGuard::Verdict::Hold);
  EXPECT_EQ(guard.Judge({'B', 0, 2}, covered), KeyGuard::Verdict::Hold);
  EXPECT_EQ(Keys(guard.ForgetHeld()), "A-");
  EXPECT_FALSE(guard.HoldsAny());
  EXPECT_EQ(guard.Judge({'C', 0, 0}, elsewhere), KeyGuard::Verdict::Pass);
}

}  // namespace
}  // namespace pagelift

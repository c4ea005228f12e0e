// The keyboard watch's rule: nobody else's key reaches a kept window, none
// of the program's own keys reaches another one, and no key is left down.
#include "keys/key_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/virtual_keys.h"

namespace pagelift {
namespace {

// Plays sequences of key events through a KeyGuard and compares each verdict with the one
// expected. An event says which key it is, whether it goes up, whether the program sent it,
// whether windows are being kept and whether a kept one is in front. The guard remembers earlier
// presses, so the verdict on a release depends on the events before it and their order matters.
struct Event {
  std::uint8_t vk;
  bool up;
  bool own;
  bool keeping;
  bool covered;
  bool held_back;
};

// Names for the plain bools in the rows below, in the order of Event's fields; a swapped pair
// would still compile.
constexpr bool kDown = false, kUp = true;
constexpr bool kOwn = true, kOthers = false;
constexpr bool kKeeping = true, kFree = false;
constexpr bool kCovered = true, kElsewhere = false;

// A release follows its press, not the window now in front. If a press went through, its release
// goes too, even when a repeat between them was held back, or the key would stay down in the
// window that got it. If the press was held back, so is the release. The program's own modifiers
// go through even when another window is in front.
TEST(KeyGuard, HoldsBackOnlyWhatIsNotMeantForTheWindowInFront) {
  const struct {
    const char* what;
    std::vector<Event> events;
  } cases[] = {
      {"nothing kept: every key goes",
       {{'A', kDown, kOthers, kFree, kElsewhere, false},
        {'A', kUp, kOthers, kFree, kElsewhere, false},
        {'S', kDown, kOwn, kFree, kElsewhere, false},
        {'S', kUp, kOwn, kFree, kElsewhere, false}}},
      {"a person's key while a kept window is in front, press and release",
       {{'A', kDown, kOthers, kKeeping, kCovered, true},
        {'A', kUp, kOthers, kKeeping, kCovered, true}}},
      {"the program's own keys into a kept window",
       {{vk::Control, kDown, kOwn, kKeeping, kCovered, false},
        {'S', kDown, kOwn, kKeeping, kCovered, false},
        {'S', kUp, kOwn, kKeeping, kCovered, false},
        {vk::Control, kUp, kOwn, kKeeping, kCovered, false}}},
      {"the program's own keys while another window took the front: the modifiers go, the key "
       "does not",
       {{vk::Control, kDown, kOwn, kKeeping, kElsewhere, false},
        {vk::Shift, kDown, kOwn, kKeeping, kElsewhere, false},
        {'S', kDown, kOwn, kKeeping, kElsewhere, true},
        {'S', kUp, kOwn, kKeeping, kElsewhere, true},
        {vk::Shift, kUp, kOwn, kKeeping, kElsewhere, false},
        {vk::Control, kUp, kOwn, kKeeping, kElsewhere, false}}},
      {"a person's key into their own window while windows are kept",
       {{'A', kDown, kOthers, kKeeping, kElsewhere, false},
        {'A', kUp, kOthers, kKeeping, kElsewhere, false}}},
      {"a person's key that repeats while the viewer comes to the front: its release still goes",
       {{'A', kDown, kOthers, kKeeping, kElsewhere, false},
        {'A', kDown, kOthers, kKeeping, kCovered, true},
        {'A', kUp, kOthers, kKeeping, kCovered, false}}},
      {"held back, then the front goes elsewhere: the release follows its press",
       {{'A', kDown, kOthers, kKeeping, kCovered, true},
        {'A', kUp, kOthers, kKeeping, kElsewhere, true},
        {'A', kDown, kOthers, kKeeping, kElsewhere, false},
        {'A', kUp, kOthers, kKeeping, kElsewhere, false}}},
      {"a person's Shift is theirs, not the program's: held back from a kept window",
       {{vk::LShift, kDown, kOthers, kKeeping, kCovered, true},
        {vk::LShift, kUp, kOthers, kKeeping, kCovered, true}}},
  };
  for (const auto& c : cases) {
    // A new guard for each case, so that no key remembered from one case sways the next.
    KeyGuard guard;
    std::string verdicts;
    std::string expected;
    for (const Event& e : c.events) {
      // Asked once for each event, in order, as each call may change what the guard remembers. The
      // repeating key reads -x-, so a failure shows which event went wrong.
      verdicts += guard.HoldsBack(e.vk, e.up, e.own, e.keeping, e.covered) ? 'x' : '-';
      expected += e.held_back ? 'x' : '-';
    }
    EXPECT_EQ(verdicts, expected) << c.what;
  }
}

}  // namespace
}  // namespace pagelift

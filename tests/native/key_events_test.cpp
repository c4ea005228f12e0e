// The single key events: their flags and scan codes, the extended keys,
// NumLock's toggle, chords and held modifiers, their delivery in one go
// around the keys somebody holds, and the drain with Wait.
#include "keys/key_events.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_keystroke_platform.h"

namespace pagelift {
namespace {

using testing::FakeKeystrokePlatform;

// Drives the key event functions against a fake platform that logs what reaches it. PressKey,
// PressChord, ReleaseKey and ReleaseHeldModifiers only prepare events; DeliverKeyEvents then sends
// them together and, with Wait set, drains the message queue. The state passed to each call
// carries Wait, the group flag and the held modifiers from one call to the next. Tests that loop
// over cases make a fresh platform for each, so that one case's log does not run into the next.
struct Fixture : ::testing::Test {
  FakeKeystrokePlatform platform;
  SendKeysState state;
};

using KeyEventsTest = Fixture;

// A star in the fake's text marks an extended key. Without release only the presses go out, so
// three of A give three downs and no up, and a count of 0 gives nothing.
TEST_F(KeyEventsTest, PressKeyEventsCarryFlagsAndOneScanLookup) {
  struct Case {
    std::uint8_t key;
    std::uint16_t count;
    bool release;
    const char* keys;
  } cases[] = {
      {vk::Left, 2, true, "Left*↓ Left*↑ Left*↓ Left*↑"},
      {vk::Return, 1, true, "Enter↓ Enter↑"},
      {vk::Shift, 1, false, "Shift↓"},
      {'A', 3, false, "A↓ A↓ A↓"},
      {vk::Delete, 1, true, "Del*↓ Del*↑"},
      {'A', 0, true, ""},
      {vk::Left, 0, false, ""},
  };
  for (const Case& c : cases) {
    FakeKeystrokePlatform fresh;
    PressKey(fresh, c.key, c.count, c.release, state);
    EXPECT_EQ(fresh.Keys(), "") << "nothing goes out before the delivery";
    DeliverKeyEvents(fresh, state);
    EXPECT_EQ(fresh.Keys(), c.keys) << int(c.key);
    // Holds for a count of 0 as well: the lookup comes before any press is counted.
    EXPECT_EQ(fresh.scan_lookups, 1) << "the scan code is fetched once per call, not per press";
    for (const KeyEvent& e : fresh.Events()) {
      EXPECT_EQ(e.scan, FakeKeystrokePlatform::ScanCodeFor(c.key));
    }
  }
}

// The count of ten and the ten codes found together prove that the set holds nothing else.
TEST_F(KeyEventsTest, ExtendedKeysAreExactlyTheTenNavigationKeys) {
  int members = 0;
  for (int key = 0; key < 256; ++key) members += ExtendedKeys.contains(std::uint8_t(key));
  EXPECT_EQ(members, 10);
  for (int key : {33, 34, 35, 36, 37, 38, 39, 40, 45, 46}) {
    EXPECT_TRUE(ExtendedKeys.contains(std::uint8_t(key))) << key;
  }
  for (std::uint8_t key : {vk::Shift, vk::Control, vk::Menu, vk::Return, vk::NumLock}) {
    EXPECT_FALSE(ExtendedKeys.contains(key)) << int(key);
  }
}

// Neither the count nor the release flag matters: even 0 or 5 presses flip the toggle once per
// call.
TEST_F(KeyEventsTest, NumLockFlipsTheToggleOnceAndSendsNothing) {
  for (std::uint16_t count : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{5}}) {
    for (bool release : {false, true}) {
      FakeKeystrokePlatform fresh;
      fresh.key_states[vk::NumLock] = 0x81;  // down bit set, toggled on
      fresh.key_states['A'] = 0x80;
      // Wait is on so that a drain, if one were made, would show in the log.
      state.Wait = true;
      PressKey(fresh, vk::NumLock, count, release, state);
      EXPECT_EQ(fresh.key_states[vk::NumLock], 0x80) << "only bit 0 changes";
      EXPECT_EQ(fresh.key_states['A'], 0x80);
      EXPECT_TRUE(fresh.log.empty()) << "no event and no drain";

      // A second call flips bit 0 back, from 0x80 to 0x81, and the down bit survives both.
      PressKey(fresh, vk::NumLock, count, release, state);
      EXPECT_EQ(fresh.key_states[vk::NumLock], 0x81);
    }
  }
}

// With no state to start from there is nothing to flip, so the toggle keeps its 1.
TEST_F(KeyEventsTest, NumLockIsLeftAloneWhenTheKeyStatesCannotBeRead) {
  platform.key_states[vk::NumLock] = 1;
  platform.keyboard_state_fails = true;
  PressKey(platform, vk::NumLock, 1, true, state);
  EXPECT_EQ(platform.key_states[vk::NumLock], 1);
}

// The chord's low byte is the key and its high byte the modifiers: 1 Shift, 2 Ctrl, 4 Alt. 0x0641
// is thus Ctrl and Alt around A (0x41). The count repeats the key alone, inside one press of the
// modifiers, which go down and up even when it is 0.
TEST_F(KeyEventsTest, PressChordWrapsTheKeyInItsModifiersReleasedInPressOrder) {
  struct Case {
    std::uint16_t chord;
    std::uint16_t count;
    const char* keys;
  } cases[] = {
      {0x0153, 1, "Shift↓ S↓ S↑ Shift↑"},
      {0x0641, 1, "Ctrl↓ Alt↓ A↓ A↑ Ctrl↑ Alt↑"},
      {0x0741, 2, "Shift↓ Ctrl↓ Alt↓ A↓ A↑ A↓ A↑ Shift↑ Ctrl↑ Alt↑"},
      {0x0153, 0, "Shift↓ Shift↑"},
      {0x0841, 1, "A↓ A↑"},  // bit 8 means nothing
      {0x0125, 1, "Shift↓ Left*↓ Left*↑ Shift↑"},
  };
  for (const Case& c : cases) {
    FakeKeystrokePlatform fresh;
    PressChord(fresh, c.chord, c.count, true, state);
    DeliverKeyEvents(fresh, state);
    EXPECT_EQ(fresh.Keys(), c.keys) << std::hex << c.chord;
  }
}

// Inside a group the call sends nothing and leaves the flags set, so the modifiers are still there
// to be released once the group ends.
TEST_F(KeyEventsTest, ReleaseHeldModifiersWaitsForTheGroupAndKeepsShiftCtrlAltOrder) {
  state.InGroup = true;
  state.ShiftHeld = true;
  ReleaseHeldModifiers(platform, state);
  DeliverKeyEvents(platform, state);
  EXPECT_EQ(platform.Keys(), "");
  EXPECT_TRUE(state.ShiftHeld);

  state.InGroup = false;
  // Set Alt before Ctrl, with Shift still held from above, to show that the release order is fixed
  // and not the order of setting.
  state.AltHeld = true;
  state.CtrlHeld = true;
  ReleaseHeldModifiers(platform, state);
  DeliverKeyEvents(platform, state);
  EXPECT_EQ(platform.Keys(), "Shift↑ Ctrl↑ Alt↑");
  EXPECT_FALSE(state.ShiftHeld || state.CtrlHeld || state.AltHeld);

  // The fake's log keeps growing, so an unchanged text means that this call added no event.
  ReleaseHeldModifiers(platform, state);
  DeliverKeyEvents(platform, state);
  EXPECT_EQ(platform.Keys(), "Shift↑ Ctrl↑ Alt↑") << "nothing is released twice";
}

// The events go in one injection, and the drain follows them all.
TEST_F(KeyEventsTest, WaitDrainsOnceAfterTheDeliveryAndDispatchesTheMessagesFound) {
  state.Wait = true;
  platform.pending.push_back({1, 0x0100, 'A', 0, 0, 0, 0});
  platform.pending.push_back({1, 0x0101, 'A', 0, 0, 0, 0});
  PressKey(platform, 'A', 2, true, state);
  DeliverKeyEvents(platform, state);
  // The second delivery finds no events left and must neither inject nor drain.
  DeliverKeyEvents(platform, state);

  std::string kinds;
  for (const auto& e : platform.log) {
    kinds += e.kind == FakeKeystrokePlatform::Entry::Delivery   ? "D"
             : e.kind == FakeKeystrokePlatform::Entry::Event    ? "E"
             : e.kind == FakeKeystrokePlatform::Entry::Drain    ? "d"
             : e.kind == FakeKeystrokePlatform::Entry::Dispatch ? "m"
                                                                : "?";
  }
  // One delivery, four events for two presses of A, the two waiting messages dispatched, then the
  // drain's own entry.
  EXPECT_EQ(kinds, "DEEEEmmd") << "nothing is delivered or drained a second time";
}

TEST_F(KeyEventsTest, WithoutWaitNothingIsDrained) {
  platform.pending.push_back({1, 0x0100, 'A', 0, 0, 0, 0});
  PressChord(platform, 0x0153, 2, true, state);
  ReleaseKey(platform, vk::Shift, state);
  DeliverKeyEvents(platform, state);
  for (const auto& e : platform.log) EXPECT_NE(e.kind, FakeKeystrokePlatform::Entry::Drain);
  // The waiting message is still queued, so nothing took it out.
  EXPECT_EQ(platform.pending.size(), 1U);
}

// A key somebody holds down would join the sequence (a person's Shift makes
// Enter a Shift+Enter): it is let go for the sequence and pressed again after
// it, in the same injection, with a key no program acts on tapped first
// where a bare release of Alt or Windows would open a menu.
TEST_F(KeyEventsTest, KeysSomebodyHoldsAreLetGoForTheSequenceAndPressedAgain) {
  // The order is fixed, not that of the held list: Shift, Alt, Windows, both when let go and when
  // pressed again. One tap of the mask key, before the first Alt or Windows release, serves for
  // both.
  const struct {
    std::vector<std::uint8_t> held;
    const char* keys;
  } cases[] = {
      {{}, "Enter↓ Enter↑"},
      {{vk::LShift}, "LShift↑ Enter↓ Enter↑ LShift↓"},
      {{vk::RControl}, "RCtrl*↑ Enter↓ Enter↑ RCtrl*↓"},
      {{vk::LMenu}, "Mask↓ Mask↑ LAlt↑ Enter↓ Enter↑ LAlt↓"},
      {{vk::RWin, vk::LShift, vk::RMenu},
       "LShift↑ Mask↓ Mask↑ RAlt*↑ RWin*↑ Enter↓ Enter↑ LShift↓ RAlt*↓ RWin*↓"},
  };
  for (const auto& c : cases) {
    FakeKeystrokePlatform fresh;
    for (std::uint8_t key : c.held) fresh.held_by_others[key] = true;
    PressKey(fresh, vk::Return, 1, true, state);
    DeliverKeyEvents(fresh, state);
    EXPECT_EQ(fresh.Keys(), c.keys);
    // A single injection leaves no gap in which another key could fall between the releases and
    // the presses.
    EXPECT_EQ(fresh.deliveries, 1);
    for (std::uint8_t key : c.held) EXPECT_TRUE(fresh.IsKeyDown(key)) << "held again after";
  }
}

}  // namespace
}  // namespace pagelift

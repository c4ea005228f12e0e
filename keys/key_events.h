// The single key events a key sequence is played as: presses, releases,
// chords with their modifiers, and the flags of one SendKeys call.
#pragma once

#include <cstdint>
#include <vector>

#include "keys/keystroke_platform.h"
#include "keys/virtual_keys.h"

namespace pagelift {

// The flags of one SendKeys call, and the events it has played that are
// still to be delivered.
struct SendKeysState {
  bool Wait = false;
  bool InGroup = false;
  bool ShiftHeld = false;
  bool CtrlHeld = false;
  bool AltHeld = false;
  std::vector<KeyEvent> Pending;
};

// Keys whose events carry the extended-key flag: the navigation and editing
// keys that have a second copy on the keyboard.
inline constexpr KeySet ExtendedKeys = {vk::Prior, vk::Next,  vk::End,  vk::Home,   vk::Left,
                                        vk::Up,    vk::Right, vk::Down, vk::Insert, vk::Delete};

namespace key_event_flag {
inline constexpr std::uint32_t ExtendedKey = 1;
inline constexpr std::uint32_t KeyUp = 2;
}  // namespace key_event_flag

// Modifier bits of a key chord's high byte.
namespace chord_bit {
inline constexpr std::uint8_t Shift = 1;
inline constexpr std::uint8_t Ctrl = 2;
inline constexpr std::uint8_t Alt = 4;
}  // namespace chord_bit

// One event, kept with the call's others until they are delivered.
void SendKeyEvent(KeystrokePlatform& platform, std::uint8_t vk, std::uint8_t scan,
                  std::uint32_t flags, SendKeysState& state);

// Injects the events kept so far in one go, so that nobody else's input
// comes between them; with Wait set, the thread's keyboard messages are
// dispatched after them. A Shift, Ctrl, Alt or Windows key that somebody
// holds down would join every key of the sequence: it is let go just before
// the events and pressed again right after them, in the same call.
void DeliverKeyEvents(KeystrokePlatform& platform, SendKeysState& state);

// count presses of a key, each followed by its release when release is set.
// NumLock is not pressed: its toggle state is flipped once instead.
void PressKey(KeystrokePlatform& platform, std::uint8_t vk, std::uint16_t count, bool release,
              SendKeysState& state);

// One up event for Shift, Ctrl or Alt.
void ReleaseKey(KeystrokePlatform& platform, std::uint8_t vk, SendKeysState& state);

// The chord's modifiers down (Shift, Ctrl, Alt), the key, the modifiers up in
// the same order.
void PressChord(KeystrokePlatform& platform, std::uint16_t chord, std::uint16_t count, bool release,
                SendKeysState& state);

// Releases what "+", "^" and "%" hold, unless a group is open.
void ReleaseHeldModifiers(KeystrokePlatform& platform, SendKeysState& state);

}  // namespace pagelift

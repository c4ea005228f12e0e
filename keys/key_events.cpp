// The single key events a key sequence is played as: presses, releases,
// chords with their modifiers, NumLock's toggle, and their delivery in one go
// with the drain after it.
#include "keys/key_events.h"

namespace pagelift {
namespace {

constexpr std::uint8_t ScanCodeOf(std::uint32_t mapped) {
  return mapped & 0xFF;
}

void DrainKeyboardMessages(KeystrokePlatform& platform) {
  QueuedMessage message;
  while (platform.PeekKeyboardMessage(message)) {
    platform.TranslateQueuedMessage(message);
    platform.DispatchQueuedMessage(message);
  }
}

void FlipNumLock(KeystrokePlatform& platform) {
  const bool on = platform.ReadKeyState(vk::NumLock) & 1;
  KeyStates states{};
  if (!platform.ReadKeyboardState(states)) return;
  if (on) {
    states[vk::NumLock] &= ~std::uint8_t{1};
  } else {
    states[vk::NumLock] |= 1;
  }
  platform.WriteKeyboardState(states);
}

// Modifier keys of a chord, in the order they are pressed and released.
struct ChordModifier {
  std::uint8_t bit;
  std::uint8_t key;
};
constexpr ChordModifier kChordModifiers[] = {
    {chord_bit::Shift, vk::Shift}, {chord_bit::Ctrl, vk::Control}, {chord_bit::Alt, vk::Menu}};

// The keys somebody may be holding down while a sequence goes in, each on its
// own side of the keyboard. Letting go of an Alt or a Windows key with
// nothing pressed since it went down opens the window's menu or the Start
// menu, so a key no program acts on is tapped before the first of them.
struct HeldModifier {
  std::uint8_t key;
  bool extended;
  bool opens_a_menu;
};
constexpr HeldModifier kHeldModifiers[] = {
    {vk::LShift, false, false},  {vk::RShift, false, false}, {vk::LControl, false, false},
    {vk::RControl, true, false}, {vk::LMenu, false, true},   {vk::RMenu, true, true},
    {vk::LWin, true, true},      {vk::RWin, true, true}};

}  // namespace

void SendKeyEvent(KeystrokePlatform&, std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                  SendKeysState& state) {
  state.Pending.push_back({vk, scan, flags});
}

void DeliverKeyEvents(KeystrokePlatform& platform, SendKeysState& state) {
  if (state.Pending.empty()) return;
  std::vector<KeyEvent> events;
  std::vector<KeyEvent> pressed_again;
  bool menu_masked = false;
  for (const HeldModifier& held : kHeldModifiers) {
    if (!platform.IsKeyDown(held.key)) continue;
    const std::uint8_t scan = ScanCodeOf(platform.MapVirtualKeyToScanCode(held.key));
    const std::uint32_t side = held.extended ? key_event_flag::ExtendedKey : 0;
    if (held.opens_a_menu && !menu_masked) {
      events.push_back({vk::Unassigned, 0, 0});
      events.push_back({vk::Unassigned, 0, key_event_flag::KeyUp});
      menu_masked = true;
    }
    events.push_back({held.key, scan, side | key_event_flag::KeyUp});
    pressed_again.push_back({held.key, scan, side});
  }
  events.insert(events.end(), state.Pending.begin(), state.Pending.end());
  events.insert(events.end(), pressed_again.begin(), pressed_again.end());
  state.Pending.clear();
  platform.InjectKeyEvents(events);
  if (state.Wait) DrainKeyboardMessages(platform);
}

void PressKey(KeystrokePlatform& platform, std::uint8_t vk, std::uint16_t count, bool release,
              SendKeysState& state) {
  if (vk == vk::NumLock) {
    // The toggle changes at once: what was played before it goes first.
    DeliverKeyEvents(platform, state);
    FlipNumLock(platform);
    return;
  }
  const std::uint8_t scan = ScanCodeOf(platform.MapVirtualKeyToScanCode(vk));
  const std::uint32_t down = ExtendedKeys.contains(vk) ? key_event_flag::ExtendedKey : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    SendKeyEvent(platform, vk, scan, down, state);
    if (release) SendKeyEvent(platform, vk, scan, down | key_event_flag::KeyUp, state);
  }
}

void ReleaseKey(KeystrokePlatform& platform, std::uint8_t vk, SendKeysState& state) {
  const std::uint8_t scan = ScanCodeOf(platform.MapVirtualKeyToScanCode(vk));
  SendKeyEvent(platform, vk, scan, key_event_flag::KeyUp, state);
}

void PressChord(KeystrokePlatform& platform, std::uint16_t chord, std::uint16_t count, bool release,
                SendKeysState& state) {
  const auto modifiers = static_cast<std::uint8_t>(chord >> 8);
  for (const ChordModifier& m : kChordModifiers) {
    if (modifiers & m.bit) PressKey(platform, m.key, 1, false, state);
  }
  PressKey(platform, static_cast<std::uint8_t>(chord & 0xFF), count, release, state);
  for (const ChordModifier& m : kChordModifiers) {
    if (modifiers & m.bit) ReleaseKey(platform, m.key, state);
  }
}

void ReleaseHeldModifiers(KeystrokePlatform& platform, SendKeysState& state) {
  if (state.InGroup) return;
  if (state.ShiftHeld) ReleaseKey(platform, vk::Shift, state);
  if (state.CtrlHeld) ReleaseKey(platform, vk::Control, state);
  if (state.AltHeld) ReleaseKey(platform, vk::Menu, state);
  state.ShiftHeld = false;
  state.CtrlHeld = false;
  state.AltHeld = false;
}

}  // namespace pagelift

// Which key events the keyboard watch holds back, event by event.
#include "keys/key_guard.h"

#include "keys/virtual_keys.h"

namespace pagelift {
namespace {

// Keeps one state per virtual-key code, set by that key's presses and cleared by its release, and
// decides from it which events to hold back.
constexpr KeySet kModifiers = {vk::Shift,  vk::Control,  vk::Menu,     vk::LShift,
                               vk::RShift, vk::LControl, vk::RControl, vk::LMenu,
                               vk::RMenu,  vk::LWin,     vk::RWin};

}  // namespace

bool KeyGuard::IsModifier(std::uint8_t vk) {
  return kModifiers.contains(vk);
}

bool KeyGuard::HoldsBack(std::uint8_t vk, bool key_up, bool own, bool keeping, bool covered) {
  Key& key = keys_[vk];
  if (key_up) {
    const bool only_held_back = key == Key::DownHeldBack;
    key = Key::Up;
    return only_held_back;
  }
  bool hold = false;
  if (keeping) hold = own ? !covered && !kModifiers.contains(vk) : covered;
  if (!hold) {
    key = Key::Down;
  } else if (key == Key::Up) {
    key = Key::DownHeldBack;
  }
  return hold;
}

}  // namespace pagelift

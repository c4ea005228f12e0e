// Which key events the keyboard watch lets through, drops or holds for later.
#include "watch/key_guard.h"

#include <algorithm>

#include "keys/virtual_keys.h"

namespace pagelift {
namespace {

constexpr KeySet kModifiers = {vk::Shift,  vk::Control,  vk::Menu,     vk::LShift,
                               vk::RShift, vk::LControl, vk::RControl, vk::LMenu,
                               vk::RMenu,  vk::LWin,     vk::RWin};

// The event flag of a key's release, as the system injects it.
constexpr std::uint32_t kKeyUp = 2;

}  // namespace

bool KeyGuard::IsModifier(std::uint8_t vk) {
  return kModifiers.contains(vk);
}

bool KeyGuard::IsRelease(const KeyEvent& event) {
  return (event.flags & kKeyUp) != 0;
}

bool KeyGuard::HoldsPressOf(std::uint8_t vk) const {
  return std::any_of(held_.begin(), held_.end(),
                     [vk](const KeyEvent& e) { return e.vk == vk && !IsRelease(e); });
}

KeyGuard::Verdict KeyGuard::Judge(const KeyEvent& event, KeyArrival arrival) {
  Key& key = keys_[event.vk];
  if (arrival.own) {
    if (IsRelease(event)) {
      const bool only_dropped = key == Key::DownDropped;
      key = Key::Up;
      return only_dropped ? Verdict::Drop : Verdict::Pass;
    }
    const bool drop = arrival.keeping && !arrival.kept_in_front && !IsModifier(event.vk);
    if (!drop) {
      key = Key::Down;
    } else if (key == Key::Up) {
      key = Key::DownDropped;
    }
    return drop ? Verdict::Drop : Verdict::Pass;
  }
  const bool hold = IsRelease(event) ? HoldsPressOf(event.vk)
                                     : (arrival.keeping && arrival.kept_in_front) || HoldsAny();
  if (hold) {
    held_.push_back(event);
    return Verdict::Hold;
  }
  key = IsRelease(event) ? Key::Up : Key::Down;
  return Verdict::Pass;
}

void KeyGuard::HoldAgain(const std::vector<KeyEvent>& events) {
  held_.insert(held_.begin(), events.begin(), events.end());
}

std::vector<KeyEvent> KeyGuard::TakeHeld() {
  std::vector<KeyEvent> taken;
  taken.swap(held_);
  for (const KeyEvent& e : taken) keys_[e.vk] = IsRelease(e) ? Key::Up : Key::Down;
  return taken;
}

std::vector<KeyEvent> KeyGuard::ForgetHeld() {
  // A held release whose key went down lets it go: the person has let go of
  // it, and the system must not keep it down. Held presses never went.
  std::vector<KeyEvent> releases;
  for (const KeyEvent& e : held_) {
    if (IsRelease(e) && keys_[e.vk] == Key::Down) {
      releases.push_back(e);
      keys_[e.vk] = Key::Up;
    }
  }
  held_.clear();
  return releases;
}

}  // namespace pagelift

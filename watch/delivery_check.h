// Whether a key sequence of the program's own went in whole, as the keyboard
// watch sees its events arrive.
#pragma once

#include <array>
#include <cstdint>

#include "keys/desktop_windows.h"

namespace pagelift {

// A sequence went in whole when none of its presses was held back, each
// press arrived with the window in front that had it at the sequence's first
// event, and every modifier the sequence pressed and has not let go was
// still down when a later key of it arrived. Its releases may find another
// window in front: by then the keys before them have been taken, and the
// dialog they ask for may be up. What reaches the window is its own
// business; this is as far as the program can tell from its own keys.
class DeliveryCheck {
 public:
  void Begin();
  // One of the program's own events as the watch judged it; `modifiers_down`
  // tells, for a key that is no modifier, whether every modifier the
  // sequence holds is down (asked only then).
  template <typename ModifiersDown>
  void Note(std::uint8_t vk, bool key_up, bool held_back, WindowHandle front,
            ModifiersDown modifiers_down) {
    if (!OnEvent(vk, key_up, held_back, front)) return;
    if (AnyModifierHeld() && !modifiers_down(*this)) {
      whole_ = false;
    }
  }
  bool Whole() const { return whole_; }
  // Whether a press that arrives now with `front` in front would find the
  // sequence broken already: its window would get it without what came
  // before (an S without its Ctrl), and is better off without it.
  bool BrokenBefore(WindowHandle front) const { return !whole_ || (started_ && front != front_); }
  // Whether the sequence holds `vk` down now, by its own events.
  bool Holds(std::uint8_t vk) const { return held_[vk]; }

 private:
  // Records the event; true for a press that is no modifier, which the
  // modifiers held must be down for.
  bool OnEvent(std::uint8_t vk, bool key_up, bool held_back, WindowHandle front);
  bool AnyModifierHeld() const;

  bool whole_ = true;
  bool started_ = false;
  WindowHandle front_ = WindowHandle::None;
  std::array<bool, 256> held_{};
};

}  // namespace pagelift

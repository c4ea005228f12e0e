// Which key events the keyboard watch holds back, event by event.
#pragma once

#include <array>
#include <cstdint>

namespace pagelift {

// The watch's rule. Nobody else's press reaches a kept window, and none of
// the program's own presses reaches any other window; a modifier of the
// program's always goes (alone it types nothing, and held back it could
// stay down). A release goes when any press of its key went since the last
// release (a key that repeats while the front changes), so that the system
// never keeps a key down that its owner let go.
class KeyGuard {
 public:
  // `own`: the event carries the program's mark. `keeping`: windows are
  // kept; `covered`: one of them is in front.
  bool HoldsBack(std::uint8_t vk, bool key_up, bool own, bool keeping, bool covered);
  // Shift, Ctrl, Alt and the Windows keys, either side.
  static bool IsModifier(std::uint8_t vk);

 private:
  enum class Key : std::uint8_t { Up, Down, DownHeldBack };
  std::array<Key, 256> keys_{};
};

}  // namespace pagelift

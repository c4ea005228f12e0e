// Which key events the keyboard watch lets through, drops or holds for later.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "keys/keystroke_platform.h"

namespace pagelift {

// How a key event comes to the guard: whose it is, and the front as it
// comes.
struct KeyArrival {
  bool own = false;            // it carries the program's mark
  bool keeping = false;        // windows are kept out of everybody else's reach
  bool kept_in_front = false;  // one of them is in front
};

// The watch's rule, event by event. Nobody else's key reaches a kept window:
// a press that comes while one is in front is held, and so is every key of
// theirs after it, so that their keys reach their own window later in the
// order they typed them. None of the program's own presses reaches any other
// window; a modifier of the program's always goes (alone it types nothing,
// and dropped it could stay down). A release goes when its press went, so
// that the system never keeps a key down that its owner let go, and waits
// behind its press when that is held.
class KeyGuard {
 public:
  enum class Verdict { Pass, Drop, Hold };

  Verdict Judge(const KeyEvent& event, KeyArrival arrival);

  bool HoldsAny() const { return !held_.empty(); }
  // Events that passed, but came to be typed only once a kept window was in
  // front: they wait, before what is held already.
  void HoldAgain(const std::vector<KeyEvent>& events);
  // The held events in the order they came, to be played into the window
  // they were meant for; nothing is held afterwards.
  std::vector<KeyEvent> TakeHeld();
  // When there is no window to hand them to: nothing is held afterwards,
  // and what is returned lets go the keys whose presses went and whose
  // releases were held, so that none stays down.
  std::vector<KeyEvent> ForgetHeld();

  // Shift, Ctrl, Alt and the Windows keys, either side.
  static bool IsModifier(std::uint8_t vk);
  static bool IsRelease(const KeyEvent& event);

 private:
  bool HoldsPressOf(std::uint8_t vk) const;

  // Per key: a press of it went (and no release since), or one of the
  // program's was dropped.
  enum class Key : std::uint8_t { Up, Down, DownDropped };
  std::array<Key, 256> keys_{};
  std::vector<KeyEvent> held_;
};

}  // namespace pagelift

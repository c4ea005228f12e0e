// The keyboard watch, as the run sees it: when anybody but the program last
// typed or clicked and into which window, whether a mouse button is down,
// the windows kept out of their reach, and their keys held meanwhile.
#pragma once

#include <cstdint>
#include <memory>

#include "keys/desktop_windows.h"

namespace pagelift {

// The windows that get no key but the program's own. Asked on the keyboard
// watch's own thread about the window in front, so it reads nothing that the
// program's thread changes: it is made whole, then handed over.
class KeptWindows {
 public:
  virtual ~KeptWindows() = default;
  virtual bool Covers(WindowHandle window) const = 0;
};

// The keyboard and mouse of everybody else: a person, an on-screen keyboard,
// another program typing.
class KeyboardWatch {
 public:
  virtual ~KeyboardWatch() = default;

  // A run watches from its first file to its end, and nothing is watched
  // otherwise.
  virtual void Watch(bool on) = 0;
  // Milliseconds since anybody but the program last pressed or let go of a
  // key or a mouse button, or turned the wheel (a mouse that only moves is
  // nobody typing); a large number when nobody has.
  virtual std::int64_t MsSinceOthersInput() = 0;
  virtual bool MouseButtonHeld() = 0;
  // The window that everybody else's last key press or click went to: the
  // window in front at a key that reached it, the window under the pointer
  // at a click. None when nobody's has since the watch began.
  virtual WindowHandle WindowOfOthersInput() = 0;
  // From now on key presses that are not the program's are held while a
  // window `windows` covers is in front, and so is every key of theirs
  // after them; the program's own presses go nowhere while none is: they
  // were meant for one. Null keeps nothing.
  virtual void KeepOthersKeysOutOf(std::shared_ptr<const KeptWindows> windows) = 0;
  // Whether keys of others are held, waiting for the window they go to.
  virtual bool HoldsOthersKeys() = 0;
  // The held keys go, in the order they were typed, into `window` as soon
  // as it is in front. None keeps them waiting; at the watch's end, what
  // still waits is let go of, never typed.
  virtual void HandHeldKeysTo(WindowHandle window) = 0;
};

}  // namespace pagelift

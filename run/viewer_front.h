// The front during a file's turn: the viewer's before its keys, and whose
// window gets it back afterwards.
#pragma once

#include <cstdint>

#include "keys/desktop_windows.h"
#include "run/viewer_windows.h"
#include "run/windows_since_open.h"

namespace pagelift {

// The run takes the front from whatever is there only to type, and gives it
// back to where the person works.
class ViewerFront {
 public:
  ViewerFront(DesktopWindows& desktop, const WindowsSinceOpen& since_open,
              const ViewerWindows& viewer)
      : desktop_(desktop), since_open_(since_open), viewer_(viewer) {}

  // Whether the next keys may go out. When the window in front is not one of
  // the viewer's, or is one that takes no input, the viewer is brought to the
  // front the way a successful poll does (its topmost window that takes
  // input, when a dialog it left up disables it) and the front is looked at
  // again. Always false when the window wait found no viewer.
  bool ReadyForKeys();

  // Where the person works: the window their own input last went to (a key
  // or a click the keyboard watch saw), when that is one a person may be
  // typing in; else none. A window that came up by itself, of whatever
  // process, is never theirs until they type or click in it.
  void NotePersonsInput(WindowHandle window);
  WindowHandle PersonsWindow() const { return worked_in_; }

  // The person's window gets the front back when the front is the run's
  // doing (a window of the viewer's or of a process the open started, this
  // program's own, the shell's, or none), or whatever is in front when
  // `keys_held` says their keys wait for it. Another program that came to
  // the front by itself keeps it otherwise.
  void GiveFrontBack(bool keys_held);

 private:
  bool MayBeWorkedIn(WindowHandle window) const;
  bool FrontIsTheRunsDoing(WindowHandle front) const;

  DesktopWindows& desktop_;
  const WindowsSinceOpen& since_open_;
  const ViewerWindows& viewer_;
  WindowHandle worked_in_ = WindowHandle::None;
  // The viewer's process, from when its window was last seen.
  std::uint32_t viewers_process_ = 0;
};

}  // namespace pagelift

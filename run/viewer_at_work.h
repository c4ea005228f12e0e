// The viewer at work, beyond the desktop's facts about its windows: its
// windows asked to close, and what shows that it is ready for keys or done
// with its save.
#pragma once

#include <cstdint>
#include <string>

#include "keys/desktop_windows.h"

namespace pagelift {

// Each ask is made at once and never waited for: when one counts as enough,
// and how often it is asked, is the run's rule.
class ViewerAtWork {
 public:
  virtual ~ViewerAtWork() = default;
  // Asks the window to close, as its close box does; no key, no waiting.
  virtual void AskToClose(WindowHandle window) = 0;
  // Whether the window's thread answers a message within a few
  // milliseconds: it has gone idle, reading its input, and is not busy
  // building the window or its document. False for a window that is gone.
  virtual bool AnswersAtOnce(WindowHandle window) = 0;
  // Whether the process an open started waits for input with nothing
  // queued (done starting); true for a process the run has no hold of (0,
  // or one the shell did not name), where there is nothing more to see.
  virtual bool InputIdle(std::uint32_t process) = 0;
  // Whether the file can be opened for reading with sharing that refuses
  // writers: no program holds it open to write (the viewer's save is over).
  // False when it cannot be opened at all.
  virtual bool ClosedToWriters(const std::u16string& path) = 0;
};

}  // namespace pagelift

// What the re-save run needs of the world outside the program: its seam.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/file_stamp.h"
#include "keys/desktop_windows.h"
#include "keys/window_activation.h"
#include "listing/directory_source.h"
#include "run/viewer_at_work.h"
#include "watch/keyboard_watch.h"

namespace pagelift {

// What the shell made of an open.
struct FileOpen {
  // The id of the process the open started, as the shell tells it, or 0 when
  // it started none (the file went to a program that runs already) or does
  // not say. The id stays that process's until the file after next is opened.
  std::uint32_t process = 0;
  // The shell could not open the file, and showed no box of its own: the
  // system's error code for why, and its message.
  bool failed = false;
  std::uint32_t error = 0;
  std::u16string message;
};

// Everything the re-save run does to the world outside the program, by what
// it stands for: the files, the viewer's windows, the keyboard, and the
// clock with the window's messages. The main window's own acts are the
// main window's (ProgressView).
class ResavePlatform {
 public:
  virtual ~ResavePlatform() = default;

  // The files.
  // The file system as the tree listing reads it.
  virtual DirectorySource& Directories() = 0;
  // Empty when the file cannot be read (gone, moved, no access).
  virtual std::optional<FileStamp> ReadFileStamp(const std::u16string& path) = 0;
  // Has the shell open the file with its registered viewer, without any box
  // of the system's in the middle of the run.
  virtual FileOpen OpenFile(const std::u16string& path) = 0;

  // The viewer's windows.
  // The desktop the keys go to, for the run's rules about its windows.
  virtual DesktopWindows& Windows() = 0;
  // The run's poll for a window by its title among those `accept` allows,
  // leaving it where it is: the window, or None. The desktop's own title
  // search; a stand-in for the desktop may note each poll.
  virtual WindowHandle FindWindowByTitle(const char16_t* title, const WindowFilter& accept) {
    return pagelift::FindWindowByTitle(Windows(), title, accept);
  }
  // The viewer at work: its windows asked to close, and what shows it ready
  // for keys or done with its save.
  virtual ViewerAtWork& Viewer() = 0;

  // The keyboard.
  // Plays a key sequence into the foreground window. False when, as far as
  // the program can tell, the keys did not go in whole: one was held back,
  // the front changed while they went in, or a modifier of the sequence was
  // not down when a later key of it arrived.
  virtual bool SendKeys(const char16_t* keys) = 0;
  // Everybody else at the keyboard and the mouse.
  virtual KeyboardWatch& Persons() = 0;

  // The clock and the window's messages.
  // Waits that long, to the millisecond, while the window keeps answering.
  // Ends early when everybody else's keys begin to wait for their window
  // meanwhile (Persons().HoldsOthersKeys()), so that the run can give them
  // their window back at once: the milliseconds left, else 0.
  virtual std::int32_t Pause(std::int32_t ms) = 0;
  // A clock that only goes forward, in milliseconds: how long a file took.
  virtual std::int64_t NowMs() = 0;
  // Handles every window message waiting for the program.
  virtual void ProcessMessages() = 0;
  // Does `work` (the listing of a tree, which may take long) while the
  // window keeps answering; `before_answering` runs each time before the
  // window's messages are handled (to show how far the work has come), and
  // what `work` throws comes out here.
  virtual void WhileAnswering(const std::function<void()>& work,
                              const std::function<void()>& before_answering) = 0;
};

}  // namespace pagelift

// What came up since a file's open: the windows there were before it and
// before each key sequence, those titled like the file already, and the
// processes its opens started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keys/desktop_windows.h"

namespace pagelift {

// Another program's window that is shown, and not the shell's. The program's
// own windows are never the viewer's (a file named a.pdf would find the
// hidden About window, c.pdf the main window), nor are hidden ones: every GUI
// thread of every program owns some ("Default IME" and the like), while a
// viewer's window is visible once shown, a minimized one too.
bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window);

// The desktop's top-level windows as they are now, topmost first.
std::vector<WindowHandle> TopLevelWindows(DesktopWindows& desktop);

// One file's notes of the desktop before its opens and keys. A copy is a
// snapshot that any thread may read.
class WindowsSinceOpen {
 public:
  explicit WindowsSinceOpen(DesktopWindows& desktop) : desktop_(&desktop) {}

  // Just before each open of the file: the windows there are now, and
  // those whose titles match `title` already. Just after each open: the
  // process it started, as the shell says (0: none).
  void NoteBeforeOpen(const char16_t* title);
  void NoteOpened(std::uint32_t process);
  const std::u16string& Title() const { return title_; }

  bool WasThereBefore(WindowHandle window) const;
  bool MatchedBefore(WindowHandle window) const;
  bool OfAStartedProcess(WindowHandle window) const;

  // Before each key sequence: the windows there are. Whether `window` came
  // since: the dialog that answers the keys is none of those.
  void NoteBeforeKeys();
  bool CameSinceKeys(WindowHandle window) const;

  // Every shown window of another program that was not there before the
  // open and did not match the title before it, topmost first, until `take`
  // says enough.
  void ForEachNewWindow(const std::function<bool(WindowHandle)>& take) const;

  // Whether anything came up since the first open: a shown window of
  // another program that was not there before it.
  bool SomethingCameUp() const;
  // The titles of those windows, topmost first, at most `most`.
  std::vector<std::u16string> TitlesOfWhatCameUp(std::size_t most) const;
  // The shown windows of the processes the file's opens started, which the
  // file leaves behind when none of them became its viewer.
  std::vector<WindowHandle> WindowsOfStartedProcesses() const;

 private:
  DesktopWindows* desktop_;
  std::u16string title_;
  std::vector<WindowHandle> before_open_;  // sorted
  std::vector<WindowHandle> matched_before_;
  std::vector<WindowHandle> before_keys_;  // sorted
  std::vector<std::uint32_t> started_;     // the processes the opens started
};

}  // namespace pagelift

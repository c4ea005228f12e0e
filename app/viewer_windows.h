// Which windows the run may take for the viewer's, and when it may type.
#pragma once

#include <vector>

#include "keys/desktop_windows.h"
#include "keys/window_activation.h"

namespace pagelift {

// Another program's window that is shown. The program's own windows are
// never the viewer's (a file named a.pdf would find the hidden About window,
// c.pdf the main window), nor are hidden ones: every GUI thread of every
// program owns some ("Default IME" and the like), while a viewer's window is
// visible once shown, a minimized one too.
bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window);
WindowFilter ViewerWindowFilter(DesktopWindows& desktop);

// The windows whose titles already matched a file's title just before the
// file was opened: another program's document of the same name
// ("Report.docx - Writer" for REPORT.PDF), or a viewer an earlier file left
// open. None of them is this file's viewer, so its window wait and close
// loop pass them over; a viewer that reuses one window for every document
// did not match before and is still found once its title changes.
class Bystanders {
 public:
  // Adds every window that may be the viewer's and matches `title` now.
  void NoteMatching(DesktopWindows& desktop, const char16_t* title);
  bool Contains(WindowHandle window) const;
  // The viewer rule with these windows left out as well.
  WindowFilter ViewerWindowFilter(DesktopWindows& desktop) const;

 private:
  std::vector<WindowHandle> windows_;
};

// Whether keys meant for the viewer may go to the window in front: not to
// one of our own (Enter would press a button, Alt+F4 close the program), nor
// to the desktop or to no window at all (Enter would open an icon, Alt+F4
// ask to shut the system down).
bool MayTypeIntoForeground(DesktopWindows& desktop);

}  // namespace pagelift

// Which windows the run may take for the viewer's, and when it may type.
#pragma once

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

// Whether keys meant for the viewer may go to the window in front: not to
// one of our own (Enter would press a button, Alt+F4 close the program), nor
// to the desktop or to no window at all (Enter would open an icon, Alt+F4
// ask to shut the system down).
bool MayTypeIntoForeground(DesktopWindows& desktop);

}  // namespace pagelift

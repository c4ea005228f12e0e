// The shell's folder picker, owned by the main window.
#pragma once

#include <windows.h>

#include <string>

namespace pagelift {

// The chosen folder's path, empty when the user cancelled or chose no
// file-system folder. The picker is modal to `owner` and stands in the middle
// of the monitor that shows it.
std::u16string PickFolderFor(HWND owner);

}  // namespace pagelift

// The shell's folder picker, owned by the main window.
#include "run/folder_picker_win32.h"

#include <shlobj.h>

#include "base/centring.h"
#include "base/wide_text.h"
#include "win/handles.h"
#include "win/shell.h"

namespace pagelift {
namespace {

// Puts the folder picker in the middle of the monitor that shows its owner.
int CALLBACK CentreOnOwnersMonitor(HWND dialog, UINT message, LPARAM, LPARAM) noexcept {
  if (message != BFFM_INITIALIZED) return 0;
  HWND owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT box;
  if (GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST),
                      &monitor) &&
      GetWindowRect(dialog, &box)) {
    const RECT& area = monitor.rcWork;
    const ScreenPoint corner = CentredIn({area.left, area.top, area.right, area.bottom},
                                         box.right - box.left, box.bottom - box.top);
    SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

}  // namespace

// The picker needs COM initialised apartment-threaded on this thread, the
// GUI's, as the application does at start.
// It says what the folder is for, and takes only folders of the file system:
// OK is disabled on "My Computer" and the like, which have no path.
std::u16string PickFolderFor(HWND owner) {
  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.pszDisplayName = display_name;
  browse.lpszTitle =
      L"Choose the folder whose PDF files Pagelift re-saves. Its sub-folders are included.";
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  browse.lpfn = CentreOnOwnersMonitor;
  const ShellIdList chosen(BrowseForFolder(browse));
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = {};
  if (!PathFromIdList(chosen.get(), path)) return {};
  return FromWide(path);
}

}  // namespace pagelift

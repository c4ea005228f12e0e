// The re-save run's seam on Windows.
#include "app/resave_platform_win32.h"

#include <windows.h>

#include <shlobj.h>

#include "base/centring.h"
#include "base/wide_text.h"
#include "keys/send_keys.h"
#include "keys/window_activation.h"
#include "win/file_attributes.h"
#include "win/handles.h"
#include "win/message_pump.h"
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

HWND Win32ResavePlatform::MainWindow() const {
  return owner_ ? owner_() : nullptr;
}

// The picker needs COM initialised apartment-threaded on this thread, the
// GUI's, as the application does at start.
std::u16string Win32ResavePlatform::PickFolder() {
  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = MainWindow();
  browse.pszDisplayName = display_name;
  browse.ulFlags = 0;
  browse.lpfn = CentreOnOwnersMonitor;
  const ShellIdList chosen(BrowseForFolder(browse));
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = {};
  if (!PathFromIdList(chosen.get(), path)) return {};
  return FromWide(path);
}

std::optional<FileStamp> Win32ResavePlatform::ReadFileStamp(const std::u16string& path) {
  return pagelift::ReadFileStamp(path);
}

void Win32ResavePlatform::OpenFile(const std::u16string& path) {
  ShellOpen(Wide(path));
}

void Win32ResavePlatform::Pause(std::int32_t ms) {
  Sleep(static_cast<DWORD>(ms));
}

void Win32ResavePlatform::ProcessMessages() {
  pagelift::ProcessMessages();
}

void Win32ResavePlatform::SendKeys(const char16_t* keys) {
  pagelift::SendKeys(keys_, keys, true);
}

WindowHandle Win32ResavePlatform::FindWindowByTitle(const char16_t* title,
                                                    const WindowFilter& accept) {
  return pagelift::FindWindowByTitle(keys_, title, accept);
}

// Posted, so that a window that does not answer holds nothing up.
void Win32ResavePlatform::AskToClose(WindowHandle window) {
  PostMessageW(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0);
}

// The state belongs to this thread, the run's, and lasts until changed.
void Win32ResavePlatform::KeepSystemAwake(bool awake) {
  SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                                : ES_CONTINUOUS);
}

bool Win32ResavePlatform::MainWindowInFront() {
  HWND main = MainWindow();
  return main && GetForegroundWindow() == main;
}

// The tray button only, until the window comes to the front.
void Win32ResavePlatform::FlashMainWindow() {
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = MainWindow();
  flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  if (flash.hwnd) FlashWindowEx(&flash);
}

}  // namespace pagelift

// One Pagelift on the desktop: the session's mutex and the hand-over of a
// later start's folder to the first one's main window.
#include "app/one_run_win32.h"

#include <windows.h>

#include "app/handed_folder.h"

namespace pagelift {
namespace {

// In the session's own namespace: one run on each desktop, whoever else is
// logged on. The name is fixed; nothing from outside goes into it.
constexpr wchar_t kMutexName[] = L"Local\\Corvitan.Pagelift.OneRun";

// A first start that holds the mutex but shows no window yet is still
// starting (a 32-bit one under emulation takes the best part of a minute);
// one that shows none after so long is not waited for any more.
constexpr ULONGLONG kWaitForTheFirstMs = 120000;
constexpr DWORD kLookAgainMs = 100;
// How long the first one's window may take to take the folder: it may be
// busy with its start.
constexpr UINT kHandOverMs = 10000;

struct Search {
  const wchar_t* window_class;
  const wchar_t* title;
  HWND found;
};

// The first one's main window: of the class and title asked, no one's
// owned window, and another process's than this one.
BOOL CALLBACK FindFirstsWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  wchar_t text[64] = {};
  wchar_t window_class[64] = {};
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || GetWindow(window, GW_OWNER) != nullptr ||
      !GetClassNameW(window, window_class, 64) ||
      lstrcmpW(window_class, search.window_class) != 0 || !GetWindowTextW(window, text, 64) ||
      lstrcmpW(text, search.title) != 0) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

// The first one may take the front: this start is what the person just
// did, and the system lets it pass that on.
bool HandOver(HWND first, const std::u16string& folder) {
  DWORD process = 0;
  GetWindowThreadProcessId(first, &process);
  AllowSetForegroundWindow(process);
  std::u16string bytes = folder;  // the message takes them as its own
  COPYDATASTRUCT data{};
  data.dwData = kHandedFolderTag;
  data.cbData = static_cast<DWORD>(bytes.size() * sizeof(char16_t));
  data.lpData = bytes.data();
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, kHandOverMs, &answer) != 0;
}

}  // namespace

bool OneRun::First(const std::u16string& folder) {
  // A folder longer than any path is not handed over; the first one only
  // comes to the front.
  const std::u16string handed = folder.size() <= kLongestHandedPath ? folder : std::u16string();
  const ULONGLONG give_up = GetTickCount64() + kWaitForTheFirstMs;
  for (;;) {
    HANDLE created = CreateMutexW(nullptr, FALSE, kMutexName);
    const DWORD error = GetLastError();
    if (created && error != ERROR_ALREADY_EXISTS) {
      mutex_.reset(created);
      return true;
    }
    if (created) CloseHandle(created);
    // A mutex of that name that this start may not open (another user's
    // start in this session) stands for a start as well. Without any mutex
    // this start runs on its own.
    if (!created && error != ERROR_ACCESS_DENIED) return true;
    Search search{window_class_, window_title_, nullptr};
    EnumWindows(FindFirstsWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found && HandOver(search.found, handed)) return false;
    // The first one may also be ending: its mutex goes with it, and this
    // start is the first at the next look.
    if (GetTickCount64() >= give_up) return false;
    Sleep(kLookAgainMs);
  }
}

}  // namespace pagelift

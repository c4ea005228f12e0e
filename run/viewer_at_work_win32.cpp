// The viewer at work, on Windows.
#include "run/viewer_at_work_win32.h"

#include <windows.h>

#include "base/wide_text.h"
#include "win/error_mode.h"
#include "win/handles.h"

namespace pagelift {

// Posted, so that a window that does not answer holds nothing up.
void Win32ViewerAtWork::AskToClose(WindowHandle window) {
  PostMessageW(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)), WM_CLOSE, 0, 0);
}

// A thread answers a sent message only between the messages it reads, so an
// answer within a few milliseconds means it waits for input; one that is
// hung is not waited for at all.
bool Win32ViewerAtWork::AnswersAtOnce(WindowHandle window) {
  HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
  DWORD_PTR result = 0;
  return IsWindow(hwnd) &&
         SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAtOnceMs, &result) != 0;
}

// WAIT_FAILED comes for a process without a message queue (a console, or
// one that has none yet but will), which shows nothing more by waiting.
bool Win32ViewerAtWork::InputIdle(std::uint32_t process) {
  HANDLE handle = process != 0 && process_of_ ? process_of_(process) : nullptr;
  if (!handle) return true;
  return WaitForInputIdle(handle, 0) != WAIT_TIMEOUT;
}

// A writer that still holds the file makes the open fail with a sharing
// violation; a reader that lets others write does not.
bool Win32ViewerAtWork::ClosedToWriters(const std::u16string& path) {
  const SystemBoxesOff quietly;
  const FileHandle file(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

}  // namespace pagelift

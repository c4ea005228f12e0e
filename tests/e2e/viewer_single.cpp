// Single mode of the test viewer: a later start finds the running window
// and hands it the document over WM_COPYDATA.
#include "tests/e2e/viewer_single.h"

namespace pagelift::viewer {
namespace {

// Tells a hand-over from any other data a window may be sent.
constexpr ULONG_PTR kHandOverTag = 0x504C5631;  // "PLV1"

// A running window that is hung must not hold the start up for long.
constexpr UINT kHandOverTimeoutMs = 10000;

}  // namespace

bool HandToRunningViewer(const std::wstring& path) {
  HWND running = FindWindowW(kSingleClassName, nullptr);
  if (!running) return false;
  // The running one brings itself to the front with the document, as the
  // one the person just opened; the starting process may let it.
  DWORD pid = 0;
  GetWindowThreadProcessId(running, &pid);
  AllowSetForegroundWindow(pid);
  std::wstring sent = path;  // the message takes the data as writable
  COPYDATASTRUCT data{};
  data.dwData = kHandOverTag;
  data.cbData = static_cast<DWORD>(sent.size() * sizeof(wchar_t));
  data.lpData = sent.data();
  DWORD_PTR taken = FALSE;
  return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &taken) &&
         taken == TRUE;
}

std::optional<std::wstring> HandedOverPath(const COPYDATASTRUCT& data) {
  if (data.dwData != kHandOverTag || data.cbData % sizeof(wchar_t) != 0) return std::nullopt;
  if (data.cbData == 0) return std::wstring();
  return std::wstring(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
}

}  // namespace pagelift::viewer

// Single mode of the test viewer: one window for every document, in the
// process that was started first; every later start hands its document over.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace pagelift::viewer {

// The class of that one window, by which later starts (and the tests) find it.
inline constexpr wchar_t kSingleClassName[] = L"PageliftTestViewerSingle";

// Sent to the window: answers how many documents it holds.
inline constexpr UINT kDocumentCountMessage = WM_APP + 1;

// Hands `path` to the single-mode window already running; false when there
// is none, or it did not take the document.
bool HandToRunningViewer(const std::wstring& path);

// The path of a hand-over that the window got as WM_COPYDATA; nothing for
// any other data.
std::optional<std::wstring> HandedOverPath(const COPYDATASTRUCT& data);

}  // namespace pagelift::viewer

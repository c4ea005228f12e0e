// Finding a top-level window by its title and bringing it to the front.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "keys/desktop_windows.h"

namespace pagelift {

// Which windows a search may take; a caller's rule, such as "another
// program's window that is shown".
using WindowFilter = std::function<bool(WindowHandle)>;

// Finds a top-level window whose title is `title` or begins with it (ASCII
// letters compared without regard to case), an exact match first, then
// restores it and brings it to the foreground. False when none matched or
// anything failed on the way. Not re-entrant.
bool ActivateWindowByTitle(DesktopWindows& desktop, const char16_t* title);

// The same search taking only the windows `accept` allows, in both passes:
// an exact match that is refused gives way to the next exact match, and then
// to the prefix pass. `found`, when given, receives the window it brought to
// the front, or None.
bool ActivateWindowByTitle(DesktopWindows& desktop, const char16_t* title,
                           const WindowFilter& accept, WindowHandle* found = nullptr);

// The same search, leaving the window it finds where it is: the window, or
// None.
WindowHandle FindWindowByTitle(DesktopWindows& desktop, const char16_t* title,
                               const WindowFilter& accept);

// Whether the window's title, as the search reads it, begins with `title`
// (ASCII letters compared without regard to case).
bool TitleBeginsWith(DesktopWindows& desktop, WindowHandle window, const char16_t* title);

// The activation requests of a successful search: the window is activated
// as a hot key would, restored, and brought to the foreground.
void ActivateWindow(DesktopWindows& desktop, WindowHandle window);

// The same without the restore, for a window that is to come back as it
// was (a person's maximized editor stays maximized).
void ActivateWithoutRestoring(DesktopWindows& desktop, WindowHandle window);

// Every window the search could take for `title` now, among those `accept`
// allows: the exact matches and then the prefix matches, each once.
std::vector<WindowHandle> FindWindowsByTitle(DesktopWindows& desktop, const char16_t* title,
                                             const WindowFilter& accept);

// The enumeration callback of the prefix pass; `context` points to a
// TitleSearch. Returns false, ending the enumeration, at the first match.
struct TitleSearch {
  DesktopWindows* desktop;
  const char16_t* title;
  const WindowFilter* accept;  // null: every window
};
bool MatchWindowTitle(WindowHandle window, std::intptr_t context);

// System commands of the activation requests.
namespace sys_command {
inline constexpr std::uint32_t Restore = 0xF120;
inline constexpr std::uint32_t HotKey = 0xF150;
}  // namespace sys_command

// Window titles take part in the prefix test up to this many units,
// terminating NUL included.
inline constexpr int kTitleBufferSize = 260;

}  // namespace pagelift

// Finding a top-level window by its title and bringing it to the front.
#include "keys/window_activation.h"

#include <algorithm>
#include <exception>

#include "base/text_case.h"

namespace pagelift {
namespace {

// The window the latest search found; every search starts by overwriting it,
// so a window found before is never taken for one found now.
WindowHandle FoundWindow = WindowHandle::None;

std::intptr_t ToLParam(WindowHandle window) {
  return static_cast<std::intptr_t>(static_cast<std::uintptr_t>(window));
}

bool Accepted(const WindowFilter* accept, WindowHandle window) {
  return !accept || !*accept || (*accept)(window);
}

enum class Then { Activate, LeaveAlone };

bool Search(DesktopWindows& desktop, const char16_t* title, const WindowFilter* accept,
            WindowHandle* found, Then then = Then::Activate) {
  if (found) *found = WindowHandle::None;
  try {
    FoundWindow = desktop.FindTopLevelWindow(WindowHandle::None, title);
    while (FoundWindow != WindowHandle::None && !Accepted(accept, FoundWindow)) {
      FoundWindow = desktop.FindTopLevelWindow(FoundWindow, title);
    }
    if (FoundWindow == WindowHandle::None) {
      TitleSearch search{&desktop, title, accept};
      desktop.EnumTopLevelWindows(MatchWindowTitle, reinterpret_cast<std::intptr_t>(&search));
    }
    if (FoundWindow == WindowHandle::None) return false;

    const WindowHandle window = FoundWindow;
    if (then == Then::Activate) ActivateWindow(desktop, window);
    if (found) *found = window;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Whether the title in `buffer` begins with `wanted`. The buffer's NUL takes
// part, so a shorter title differs at its end; the comparison stops there
// and never reads past it.
bool BeginsWith(const char16_t* buffer, const char16_t* wanted) {
  for (std::size_t at = 0; wanted[at] != u'\0'; ++at) {
    if (AsciiUpper(buffer[at]) != AsciiUpper(wanted[at])) return false;
  }
  return true;
}

}  // namespace

void ActivateWindow(DesktopWindows& desktop, WindowHandle window) {
  desktop.SendSysCommand(window, sys_command::HotKey, ToLParam(window));
  desktop.SendSysCommand(window, sys_command::Restore, ToLParam(window));
  desktop.BringToForeground(window);
}

void ActivateWithoutRestoring(DesktopWindows& desktop, WindowHandle window) {
  desktop.SendSysCommand(window, sys_command::HotKey, ToLParam(window));
  desktop.BringToForeground(window);
}

bool MatchWindowTitle(WindowHandle window, std::intptr_t context) {
  const auto& search = *reinterpret_cast<const TitleSearch*>(context);
  if (!TitleBeginsWith(*search.desktop, window, search.title)) return true;
  if (!Accepted(search.accept, window)) return true;
  FoundWindow = window;
  return false;
}

std::vector<WindowHandle> FindWindowsByTitle(DesktopWindows& desktop, const char16_t* title,
                                             const WindowFilter& accept) {
  std::vector<WindowHandle> found;
  const auto take = [&](WindowHandle window) {
    if (Accepted(&accept, window) && std::find(found.begin(), found.end(), window) == found.end()) {
      found.push_back(window);
    }
  };
  for (WindowHandle window = desktop.FindTopLevelWindow(WindowHandle::None, title);
       window != WindowHandle::None; window = desktop.FindTopLevelWindow(window, title)) {
    take(window);
  }
  // Every prefix match: a filter that refuses each window after noting it
  // keeps the enumeration going to the end.
  const WindowFilter note_all = [&](WindowHandle window) {
    take(window);
    return false;
  };
  TitleSearch search{&desktop, title, &note_all};
  desktop.EnumTopLevelWindows(MatchWindowTitle, reinterpret_cast<std::intptr_t>(&search));
  return found;
}

bool TitleBeginsWith(DesktopWindows& desktop, WindowHandle window, const char16_t* title) {
  char16_t buffer[kTitleBufferSize];
  buffer[0] = u'\0';
  desktop.ReadWindowTitle(window, buffer, kTitleBufferSize);
  buffer[kTitleBufferSize - 1] = u'\0';
  return BeginsWith(buffer, title);
}

WindowHandle FindWindowByTitle(DesktopWindows& desktop, const char16_t* title,
                               const WindowFilter& accept) {
  WindowHandle found = WindowHandle::None;
  Search(desktop, title, &accept, &found, Then::LeaveAlone);
  return found;
}

bool ActivateWindowByTitle(DesktopWindows& desktop, const char16_t* title) {
  return Search(desktop, title, nullptr, nullptr);
}

bool ActivateWindowByTitle(DesktopWindows& desktop, const char16_t* title,
                           const WindowFilter& accept, WindowHandle* found) {
  return Search(desktop, title, &accept, found);
}

}  // namespace pagelift

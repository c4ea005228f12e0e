// What came up since a file's open, and since its last keys.
#include "run/windows_since_open.h"

#include <algorithm>
#include <iterator>

#include "keys/window_activation.h"

namespace pagelift {
namespace {

// Notes which top-level windows exist before a file is opened and before keys are sent, and later
// tells new windows from those by their handles. NoteBeforeOpen and NoteBeforeKeys store sorted
// lists, which WasThereBefore and CameSinceKeys search by halving, so the notes must be made
// before the questions are asked. ForEachNewWindow lists the desktop afresh and passes over what
// was noted before the open; the questions about what came up are built on it.
bool CollectWindow(WindowHandle window, std::intptr_t context) {
  reinterpret_cast<std::vector<WindowHandle>*>(context)->push_back(window);
  return true;
}

// The same, sorted, for looking a window up.
std::vector<WindowHandle> SortedTopLevelWindows(DesktopWindows& desktop) {
  std::vector<WindowHandle> windows = TopLevelWindows(desktop);
  std::sort(windows.begin(), windows.end());
  return windows;
}

bool OfOneOf(const std::vector<std::uint32_t>& processes, std::uint32_t process) {
  // Process 0 stands for none, so it is turned down before the list is searched.
  return process != 0 && std::find(processes.begin(), processes.end(), process) != processes.end();
}

}  // namespace

bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window) {
  return window != WindowHandle::None && desktop.IsWindowVisible(window) &&
         desktop.WindowProcess(window) != desktop.OwnProcess() && !desktop.IsShellWindow(window);
}

std::vector<WindowHandle> TopLevelWindows(DesktopWindows& desktop) {
  std::vector<WindowHandle> windows;
  desktop.EnumTopLevelWindows(CollectWindow, reinterpret_cast<std::intptr_t>(&windows));
  return windows;
}

void WindowsSinceOpen::NoteBeforeOpen(const char16_t* title) {
  title_ = title;
  // A second open adds the windows that came since the first.
  const std::vector<WindowHandle> now = SortedTopLevelWindows(*desktop_);
  std::vector<WindowHandle> both;
  // Both inputs are sorted and the union stays so, as the binary search in WasThereBefore needs:
  // {3, 7} and {7, 9} give {3, 7, 9}. A window that closed between two opens stays noted.
  std::set_union(before_open_.begin(), before_open_.end(), now.begin(), now.end(),
                 std::back_inserter(both));
  before_open_ = std::move(both);
  for (WindowHandle window : FindWindowsByTitle(*desktop_, title, {})) {
    // On a second open this also takes in a window with the title that came up after the first;
    // one noted already is not added twice.
    if (!MatchedBefore(window)) matched_before_.push_back(window);
  }
}

void WindowsSinceOpen::NoteOpened(std::uint32_t process) {
  if (process != 0 && !OfOneOf(started_, process)) started_.push_back(process);
}

bool WindowsSinceOpen::WasThereBefore(WindowHandle window) const {
  return std::binary_search(before_open_.begin(), before_open_.end(), window);
}

bool WindowsSinceOpen::MatchedBefore(WindowHandle window) const {
  return std::find(matched_before_.begin(), matched_before_.end(), window) != matched_before_.end();
}

bool WindowsSinceOpen::OfAStartedProcess(WindowHandle window) const {
  return OfOneOf(started_, desktop_->WindowProcess(window));
}

void WindowsSinceOpen::NoteBeforeKeys() {
  before_keys_ = SortedTopLevelWindows(*desktop_);
}

bool WindowsSinceOpen::CameSinceKeys(WindowHandle window) const {
  // Until NoteBeforeKeys has run the list is empty, and every window counts as having come since.
  return !std::binary_search(before_keys_.begin(), before_keys_.end(), window);
}

void WindowsSinceOpen::ForEachNewWindow(const std::function<bool(WindowHandle)>& take) const {
  for (WindowHandle window : TopLevelWindows(*desktop_)) {
    if (WasThereBefore(window) || MatchedBefore(window) || !MayBeTheViewers(*desktop_, window)) {
      continue;
    }
    if (!take(window)) return;
  }
}

bool WindowsSinceOpen::SomethingCameUp() const {
  bool any = false;
  ForEachNewWindow([&](WindowHandle) {
    any = true;
    return false;
  });
  return any;
}

std::vector<std::u16string> WindowsSinceOpen::TitlesOfWhatCameUp(std::size_t most) const {
  std::vector<std::u16string> titles;
  ForEachNewWindow([&](WindowHandle window) {
    // Asked before the title is read, so a `most` of 0 gives an empty list.
    if (titles.size() >= most) return false;
    char16_t title[kTitleBufferSize] = {};
    desktop_->ReadWindowTitle(window, title, kTitleBufferSize);
    titles.emplace_back(title);
    return true;
  });
  return titles;
}

std::vector<WindowHandle> WindowsSinceOpen::WindowsOfStartedProcesses() const {
  std::vector<WindowHandle> windows;
  // Without a started process nothing could match, so the desktop is not listed.
  if (started_.empty()) return windows;
  ForEachNewWindow([&](WindowHandle window) {
    if (OfAStartedProcess(window)) windows.push_back(window);
    return true;
  });
  return windows;
}

}  // namespace pagelift

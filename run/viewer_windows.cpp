// Which windows are a file's viewer's, and when the run's keys may go out.
#include "run/viewer_windows.h"

#include <algorithm>
#include <iterator>

namespace pagelift {
namespace {

// Owner chains are short (a viewer, its Save As, the box over that); the
// bound keeps a chain that loops through windows being recreated finite.
constexpr int kMaxOwnerDepth = 16;

bool Contains(const std::vector<WindowHandle>& windows, WindowHandle window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool CollectWindow(WindowHandle window, std::intptr_t context) {
  reinterpret_cast<std::vector<WindowHandle>*>(context)->push_back(window);
  return true;
}

// The desktop's top-level windows as they are now, topmost first.
std::vector<WindowHandle> TopLevelWindows(DesktopWindows& desktop) {
  std::vector<WindowHandle> windows;
  desktop.EnumTopLevelWindows(CollectWindow, reinterpret_cast<std::intptr_t>(&windows));
  return windows;
}

// The same, sorted, for looking a window up.
std::vector<WindowHandle> SortedTopLevelWindows(DesktopWindows& desktop) {
  std::vector<WindowHandle> windows = TopLevelWindows(desktop);
  std::sort(windows.begin(), windows.end());
  return windows;
}

bool OfOneOf(const std::vector<std::uint32_t>& processes, std::uint32_t process) {
  return process != 0 && std::find(processes.begin(), processes.end(), process) != processes.end();
}

bool OwnedBy(DesktopWindows& desktop, WindowHandle window, WindowHandle viewer) {
  WindowHandle owner = window;
  for (int depth = 0; depth < kMaxOwnerDepth; ++depth) {
    owner = desktop.WindowOwner(owner);
    if (owner == WindowHandle::None) return false;
    if (owner == viewer) return true;
  }
  return false;
}

// The viewer's window, the windows it owns and the dialogs the waits found.
bool OneOfTheViewers(DesktopWindows& desktop, WindowHandle viewer,
                     const std::vector<WindowHandle>& dialogs, WindowHandle window) {
  if (viewer == WindowHandle::None || window == WindowHandle::None) return false;
  return window == viewer || Contains(dialogs, window) || OwnedBy(desktop, window, viewer);
}

// A copy of one moment's viewer windows for the keyboard watch's thread. The
// desktop's facts it asks are the system's own, which any thread may ask;
// a window of this program is never covered, and is ruled out before its
// title is read (reading it would wait for the program's own thread).
class KeptViewerWindows final : public KeptWindows {
 public:
  KeptViewerWindows(DesktopWindows& desktop, std::u16string title, WindowHandle viewer,
                    std::vector<WindowHandle> dialogs, std::vector<WindowHandle> before_open,
                    std::vector<WindowHandle> matched_before, std::vector<std::uint32_t> started)
      : desktop_(desktop),
        title_(std::move(title)),
        viewer_(viewer),
        dialogs_(std::move(dialogs)),
        before_open_(std::move(before_open)),
        matched_before_(std::move(matched_before)),
        started_(std::move(started)) {}

  bool Covers(WindowHandle window) const override {
    if (viewer_ != WindowHandle::None) return OneOfTheViewers(desktop_, viewer_, dialogs_, window);
    if (std::binary_search(before_open_.begin(), before_open_.end(), window) ||
        Contains(matched_before_, window) || !MayBeTheViewers(desktop_, window)) {
      return false;
    }
    return OfOneOf(started_, desktop_.WindowProcess(window)) ||
           TitleBeginsWith(desktop_, window, title_.c_str());
  }

 private:
  DesktopWindows& desktop_;
  const std::u16string title_;
  const WindowHandle viewer_;
  const std::vector<WindowHandle> dialogs_;
  const std::vector<WindowHandle> before_open_;
  const std::vector<WindowHandle> matched_before_;
  const std::vector<std::uint32_t> started_;
};

}  // namespace

bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window) {
  return window != WindowHandle::None && desktop.IsWindowVisible(window) &&
         desktop.WindowProcess(window) != desktop.OwnProcess() && !desktop.IsShellWindow(window);
}

void ViewerWindows::NoteBeforeOpen(const char16_t* title) {
  title_ = title;
  // A second open adds the windows that came since the first.
  const std::vector<WindowHandle> now = SortedTopLevelWindows(desktop_);
  std::vector<WindowHandle> both;
  std::set_union(before_open_.begin(), before_open_.end(), now.begin(), now.end(),
                 std::back_inserter(both));
  before_open_ = std::move(both);
  for (WindowHandle window : FindWindowsByTitle(desktop_, title, {})) {
    if (!Contains(matched_before_, window)) matched_before_.push_back(window);
  }
}

void ViewerWindows::NoteOpened(std::uint32_t process) {
  if (process != 0 && !OfOneOf(started_, process)) started_.push_back(process);
}

bool ViewerWindows::OfAStartedProcess(WindowHandle window) const {
  return OfOneOf(started_, desktop_.WindowProcess(window));
}

// Every shown window of another program that was not there before the open,
// topmost first, until `take` says enough.
template <typename Take>
void ViewerWindows::ForEachNewWindow(Take take) const {
  for (WindowHandle window : TopLevelWindows(desktop_)) {
    if (WasThereBefore(window) || Contains(matched_before_, window) ||
        !MayBeTheViewers(desktop_, window)) {
      continue;
    }
    if (!take(window)) return;
  }
}

WindowHandle ViewerWindows::ViewerByProcess() {
  if (started_.empty()) return WindowHandle::None;
  WindowHandle found = WindowHandle::None;
  ForEachNewWindow([&](WindowHandle window) {
    if (!OfAStartedProcess(window)) return true;
    found = window;
    return false;
  });
  if (found != WindowHandle::None && found == by_process_seen_) {
    viewer_ = found;
    by_process_ = true;
    return found;
  }
  by_process_seen_ = found;
  return WindowHandle::None;
}

void ViewerWindows::NoteBeforeKeys() {
  before_keys_ = SortedTopLevelWindows(desktop_);
}

WindowHandle ViewerWindows::NewDialog() const {
  if (!HasViewer()) return WindowHandle::None;
  const WindowFilter of_the_viewer = DialogFilter();
  for (WindowHandle window : TopLevelWindows(desktop_)) {
    if (window != viewer_ &&
        !std::binary_search(before_keys_.begin(), before_keys_.end(), window) &&
        desktop_.IsWindowEnabled(window) && of_the_viewer(window)) {
      return window;
    }
  }
  return WindowHandle::None;
}

bool ViewerWindows::SomethingCameUp() const {
  bool any = false;
  ForEachNewWindow([&](WindowHandle) {
    any = true;
    return false;
  });
  return any;
}

std::vector<std::u16string> ViewerWindows::TitlesOfWhatCameUp(std::size_t most) const {
  std::vector<std::u16string> titles;
  ForEachNewWindow([&](WindowHandle window) {
    if (titles.size() >= most) return false;
    char16_t title[kTitleBufferSize] = {};
    desktop_.ReadWindowTitle(window, title, kTitleBufferSize);
    titles.emplace_back(title);
    return true;
  });
  return titles;
}

std::vector<WindowHandle> ViewerWindows::WindowsOfStartedProcesses() const {
  std::vector<WindowHandle> windows;
  if (started_.empty()) return windows;
  ForEachNewWindow([&](WindowHandle window) {
    if (OfAStartedProcess(window)) windows.push_back(window);
    return true;
  });
  return windows;
}

WindowFilter ViewerWindows::WindowWaitFilter() const {
  return [this](WindowHandle window) {
    return !Contains(matched_before_, window) && MayBeTheViewers(desktop_, window);
  };
}

WindowFilter ViewerWindows::DialogFilter() const {
  return [this](WindowHandle window) {
    if (!HasViewer() || !MayBeTheViewers(desktop_, window)) return false;
    if (IsViewers(window)) return true;
    return desktop_.WindowProcess(window) == desktop_.WindowProcess(viewer_) &&
           !WasThereBefore(window);
  };
}

void ViewerWindows::TakeDialog(WindowHandle window) {
  if (window != WindowHandle::None && !Contains(dialogs_, window)) dialogs_.push_back(window);
}

const char16_t* ViewerWindows::CloseLoopTitle() const {
  return by_process_ ? u"" : title_.c_str();
}

WindowFilter ViewerWindows::CloseLoopFilter() const {
  return [this](WindowHandle window) {
    return window == viewer_ && MayBeTheViewers(desktop_, window);
  };
}

const char16_t* ViewerWindows::CloseKeys() const {
  return KeyTarget() == viewer_ && WasThereBefore(viewer_) ? u"^{F4}" : u"%{F4}";
}

bool ViewerWindows::IsViewers(WindowHandle window) const {
  return OneOfTheViewers(desktop_, viewer_, dialogs_, window);
}

bool ViewerWindows::ReadyForKeys() {
  if (!HasViewer()) return false;
  const WindowHandle target = KeyTarget();
  const WindowHandle front = desktop_.ForegroundWindow();
  if (front == target && TakesKeys(front)) return true;
  ActivateWindow(desktop_, target);
  return desktop_.ForegroundWindow() == target && TakesKeys(target);
}

void ViewerWindows::NotePersonsInput(WindowHandle window) {
  worked_in_ = MayBeWorkedIn(window) ? window : WindowHandle::None;
}

bool ViewerWindows::FrontIsTheRunsDoing(WindowHandle front) const {
  return front == WindowHandle::None || IsViewers(front) || OfAStartedProcess(front) ||
         desktop_.WindowProcess(front) == desktop_.OwnProcess() || desktop_.IsShellWindow(front);
}

void ViewerWindows::GiveFrontBack(bool keys_held) {
  if (worked_in_ == WindowHandle::None || !desktop_.IsWindowVisible(worked_in_)) return;
  const WindowHandle front = desktop_.ForegroundWindow();
  if (front == worked_in_ || (!keys_held && !FrontIsTheRunsDoing(front))) return;
  ActivateWithoutRestoring(desktop_, worked_in_);
}

// A window somebody may be typing in: another program's, shown, not the
// shell's, none of the viewer's nor of a process the open started, and not
// one the viewer's window wait may yet take. This program's own main window is where Go was
// clicked, and a person who left it there is not at work in it: the viewer keeps the front.
bool ViewerWindows::MayBeWorkedIn(WindowHandle window) const {
  if (window == WindowHandle::None || !desktop_.IsWindowVisible(window) ||
      desktop_.WindowProcess(window) == desktop_.OwnProcess() || desktop_.IsShellWindow(window) ||
      IsViewers(window) || OfAStartedProcess(window)) {
    return false;
  }
  // Another window the viewer brought up since the open (its "Properties")
  // is the viewer's doing, not the person's.
  if (HasViewer() && !WasThereBefore(window) &&
      desktop_.WindowProcess(window) == desktop_.WindowProcess(viewer_)) {
    return false;
  }
  return HasViewer() || title_.empty() || !Kept()->Covers(window);
}

std::shared_ptr<const KeptWindows> ViewerWindows::Kept() const {
  return std::make_shared<KeptViewerWindows>(desktop_, title_, viewer_, dialogs_, before_open_,
                                             matched_before_, started_);
}

bool ViewerWindows::WasThereBefore(WindowHandle window) const {
  return std::binary_search(before_open_.begin(), before_open_.end(), window);
}

bool ViewerWindows::TakesKeys(WindowHandle window) const {
  return IsViewers(window) && MayBeTheViewers(desktop_, window) && desktop_.IsWindowEnabled(window);
}

// The keys are for the dialog the last wait found while it takes input (its
// own dialog over it disables it), else for the viewer's window. A viewer
// disabled by a dialog it left up takes no keys; the dialog does, and
// Alt+F4 there is its Cancel, after which the viewer takes them again. Of
// its windows that take input, the topmost: owned windows stay above their
// owners, so that is the dialog on top of the others. (The system's last
// active popup is not asked: once the owner itself was activated, it names
// the owner.)
WindowHandle ViewerWindows::KeyTarget() const {
  for (std::size_t i = dialogs_.size(); i-- > 0;) {
    if (TakesKeys(dialogs_[i])) return dialogs_[i];
  }
  if (desktop_.IsWindowEnabled(viewer_)) return viewer_;
  struct Search {
    const ViewerWindows* self;
    WindowHandle found;
  } search{this, WindowHandle::None};
  desktop_.EnumTopLevelWindows(
      [](WindowHandle window, std::intptr_t context) {
        auto& s = *reinterpret_cast<Search*>(context);
        if (window == s.self->viewer_ || !s.self->TakesKeys(window)) return true;
        s.found = window;
        return false;
      },
      reinterpret_cast<std::intptr_t>(&search));
  return search.found != WindowHandle::None ? search.found : viewer_;
}

bool ViewerWindows::ViewerGone() const {
  return HasViewer() && !desktop_.IsWindowVisible(viewer_);
}

void ViewerWindows::ForgetViewer() {
  viewer_ = WindowHandle::None;
  by_process_ = false;
  by_process_seen_ = WindowHandle::None;
  dialogs_.clear();
}

bool ViewerWindows::DialogsUp() const {
  return std::any_of(dialogs_.begin(), dialogs_.end(),
                     [this](WindowHandle dialog) { return desktop_.IsWindowVisible(dialog); });
}

bool ViewerWindows::ViewerAnswers() const {
  return HasViewer() && desktop_.AnswersMessages(viewer_);
}

WindowHandle ViewerWindows::CloseQuestion() const {
  if (!HasViewer() || desktop_.IsWindowEnabled(viewer_)) return WindowHandle::None;
  return NewDialog();
}

std::u16string ViewerWindows::ViewerTitle() const {
  char16_t title[kTitleBufferSize] = {};
  if (HasViewer()) desktop_.ReadWindowTitle(viewer_, title, kTitleBufferSize);
  return title;
}

}  // namespace pagelift

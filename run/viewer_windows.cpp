// Which windows are a file's viewer's: the window its wait found, the windows
// that window owns and the dialogs its waits found; where its keys go, and
// what closes it.
#include "run/viewer_windows.h"

#include <algorithm>

namespace pagelift {
namespace {

// Owner chains are short (a viewer, its Save As, the box over that); the
// bound keeps a chain that loops through windows being recreated finite.
constexpr int kMaxOwnerDepth = 16;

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
  return window == viewer || std::find(dialogs.begin(), dialogs.end(), window) != dialogs.end() ||
         OwnedBy(desktop, window, viewer);
}

// A copy of one moment's viewer windows for the keyboard watch's thread. The
// desktop's facts it asks are the system's own, which any thread may ask;
// a window of this program is never covered, and is ruled out before its
// title is read (reading it would wait for the program's own thread).
class KeptViewerWindows final : public KeptWindows {
 public:
  KeptViewerWindows(DesktopWindows& desktop, WindowsSinceOpen since_open, WindowHandle viewer,
                    std::vector<WindowHandle> dialogs)
      : desktop_(desktop),
        since_open_(std::move(since_open)),
        viewer_(viewer),
        dialogs_(std::move(dialogs)) {}

  bool Covers(WindowHandle window) const override {
    if (viewer_ != WindowHandle::None) return OneOfTheViewers(desktop_, viewer_, dialogs_, window);
    if (since_open_.WasThereBefore(window) || since_open_.MatchedBefore(window) ||
        !MayBeTheViewers(desktop_, window)) {
      return false;
    }
    return since_open_.OfAStartedProcess(window) ||
           TitleBeginsWith(desktop_, window, since_open_.Title().c_str());
  }

 private:
  DesktopWindows& desktop_;
  const WindowsSinceOpen since_open_;
  const WindowHandle viewer_;
  const std::vector<WindowHandle> dialogs_;
};

}  // namespace

WindowHandle ViewerWindows::ViewerByProcess() {
  const std::vector<WindowHandle> started = since_open_.WindowsOfStartedProcesses();
  const WindowHandle found = started.empty() ? WindowHandle::None : started.front();
  if (found != WindowHandle::None && found == by_process_seen_) {
    viewer_ = found;
    by_process_ = true;
    return found;
  }
  by_process_seen_ = found;
  return WindowHandle::None;
}

WindowHandle ViewerWindows::NewDialog() const {
  if (!HasViewer()) return WindowHandle::None;
  const WindowFilter of_the_viewer = DialogFilter();
  for (WindowHandle window : TopLevelWindows(desktop_)) {
    if (window != viewer_ && since_open_.CameSinceKeys(window) &&
        desktop_.IsWindowEnabled(window) && of_the_viewer(window)) {
      return window;
    }
  }
  return WindowHandle::None;
}

WindowFilter ViewerWindows::WindowWaitFilter() const {
  return [this](WindowHandle window) {
    return !since_open_.MatchedBefore(window) && MayBeTheViewers(desktop_, window);
  };
}

WindowFilter ViewerWindows::DialogFilter() const {
  return [this](WindowHandle window) {
    if (!HasViewer() || !MayBeTheViewers(desktop_, window)) return false;
    if (IsViewers(window)) return true;
    return desktop_.WindowProcess(window) == desktop_.WindowProcess(viewer_) &&
           !since_open_.WasThereBefore(window);
  };
}

void ViewerWindows::TakeDialog(WindowHandle window) {
  if (window != WindowHandle::None &&
      std::find(dialogs_.begin(), dialogs_.end(), window) == dialogs_.end()) {
    dialogs_.push_back(window);
  }
}

const char16_t* ViewerWindows::CloseLoopTitle() const {
  return by_process_ ? u"" : since_open_.Title().c_str();
}

WindowFilter ViewerWindows::CloseLoopFilter() const {
  return [this](WindowHandle window) {
    return window == viewer_ && MayBeTheViewers(desktop_, window);
  };
}

const char16_t* ViewerWindows::CloseKeys() const {
  return KeyTarget() == viewer_ && since_open_.WasThereBefore(viewer_) ? u"^{F4}" : u"%{F4}";
}

bool ViewerWindows::IsViewers(WindowHandle window) const {
  return OneOfTheViewers(desktop_, viewer_, dialogs_, window);
}

std::shared_ptr<const KeptWindows> ViewerWindows::Kept() const {
  return std::make_shared<KeptViewerWindows>(desktop_, since_open_, viewer_, dialogs_);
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

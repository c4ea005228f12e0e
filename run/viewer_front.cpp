// The front during a file's turn: brought to the viewer for its keys, given
// back to the person's window.
#include "run/viewer_front.h"

#include "keys/window_activation.h"

namespace pagelift {

bool ViewerFront::ReadyForKeys() {
  if (!viewer_.HasViewer()) return false;
  const WindowHandle target = viewer_.KeyTarget();
  const WindowHandle front = desktop_.ForegroundWindow();
  if (front == target && viewer_.TakesKeys(front)) return true;
  ActivateWindow(desktop_, target);
  return desktop_.ForegroundWindow() == target && viewer_.TakesKeys(target);
}

void ViewerFront::NotePersonsInput(WindowHandle window) {
  // Kept once seen: a window the viewer brought up stays its doing after the
  // viewer's own window, and the way to its process, have gone.
  if (viewer_.HasViewer()) {
    if (const std::uint32_t process = desktop_.WindowProcess(viewer_.Viewer())) {
      viewers_process_ = process;
    }
  }
  worked_in_ = MayBeWorkedIn(window) ? window : WindowHandle::None;
}

bool ViewerFront::FrontIsTheRunsDoing(WindowHandle front) const {
  return front == WindowHandle::None || viewer_.IsViewers(front) ||
         since_open_.OfAStartedProcess(front) ||
         desktop_.WindowProcess(front) == desktop_.OwnProcess() || desktop_.IsShellWindow(front);
}

void ViewerFront::GiveFrontBack(bool keys_held) {
  if (worked_in_ == WindowHandle::None || !desktop_.IsWindowVisible(worked_in_)) return;
  const WindowHandle front = desktop_.ForegroundWindow();
  if (front == worked_in_ || (!keys_held && !FrontIsTheRunsDoing(front))) return;
  ActivateWithoutRestoring(desktop_, worked_in_);
}

// A window somebody may be typing in: another program's, shown, not the
// shell's, none of the viewer's nor of a process the open started, and not
// one the viewer's window wait may yet take. This program's own main window
// is where Go was clicked, and a person who left it there is not at work in
// it: the viewer keeps the front.
bool ViewerFront::MayBeWorkedIn(WindowHandle window) const {
  if (window == WindowHandle::None || !desktop_.IsWindowVisible(window) ||
      desktop_.WindowProcess(window) == desktop_.OwnProcess() || desktop_.IsShellWindow(window) ||
      viewer_.IsViewers(window) || since_open_.OfAStartedProcess(window)) {
    return false;
  }
  // Another window the viewer brought up since the open (its "Properties")
  // is the viewer's doing, not the person's.
  if (viewers_process_ != 0 && !since_open_.WasThereBefore(window) &&
      desktop_.WindowProcess(window) == viewers_process_) {
    return false;
  }
  return viewer_.HasViewer() || since_open_.Title().empty() || !viewer_.Kept()->Covers(window);
}

}  // namespace pagelift

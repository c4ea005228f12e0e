// The turn at the viewer's pace: pauses that end once what they stand for
// is seen, and the second turn, at the fixed pace, of a file the quick one
// left not re-saved.
#include "run/file_turn.h"

#include <algorithm>

#include "run/dialog_buttons.h"
#include "run/persons_pause.h"
#include "run/resave_check.h"

namespace pagelift {

// A pause of the sequence at the turn's pace: at the fixed one it lasts;
// at the viewer's it ends once what it stands for is seen, looked for every
// so often, and at the latest when the fixed one would.
void FileTurn::WaitFor(std::int32_t ms, PauseSign sign) {
  if (pace_ == RunPace::Fixed || sign == PauseSign::None) {
    Wait(ms);
    return;
  }
  for (std::int32_t waited = 0; waited < ms && !Seen(sign);) {
    const std::int32_t slice = std::min(kViewersLookMs, ms - waited);
    Wait(slice);
    waited += slice;
  }
}

// Whether what a pause stands for has happened, as far as the run can see.
bool FileTurn::Seen(PauseSign sign) {
  ViewerAtWork& signs = platform_.Viewer();
  DesktopWindows& desktop = platform_.Windows();
  switch (sign) {
    case PauseSign::None:
      return false;
    case PauseSign::ReadyForKeys: {
      // Where the open started the viewer's process, that process has
      // done starting too.
      const WindowHandle target = viewer_.KeyTarget();
      return target != WindowHandle::None &&
             waited_ms_ - found_at_ms_ >= kShortestBeforeFirstKeysMs &&
             signs.AnswersAtOnce(target) && signs.InputIdle(desktop.WindowProcess(target));
    }
    case PauseSign::KeysRead:
      // A thread answers only once it has read what came before; a question
      // whose buttons can be read shows its focus where the keys moved it.
      return signs.AnswersAtOnce(viewer_.KeyTarget()) &&
             EnterAnswers(desktop, last_dialog_, Answer::Yes) != false;
    case PauseSign::DialogGone:
      return !desktop.IsWindowVisible(last_dialog_);
    case PauseSign::Saved:
      return Resaved(before_, platform_.ReadFileStamp(path_)) && signs.ClosedToWriters(path_);
    case PauseSign::WindowGone:
      return !ViewerStillThere();
  }
  return false;
}

// The close loop's poll: the viewer's window by the file's title, or still
// there at all when it was found by its process. A window seen gone stays
// gone, and is not looked for again.
bool FileTurn::ViewerStillThere() {
  if (viewer_gone_) return false;
  viewer_gone_ = platform_.FindWindowByTitle(viewer_.CloseLoopTitle(), viewer_.CloseLoopFilter()) ==
                 WindowHandle::None;
  return !viewer_gone_;
}

// A turn at the viewer's pace that showed the viewer and did not re-save
// the file; one given up, cancelled or left with its question did not go
// wrong for speed, and a file unread before its open shows nothing.
bool FileTurn::NeedsSecondTurn() {
  return pace_ == RunPace::Viewers && viewer_.HasViewer() && !not_opened_ && !given_up_ &&
         !cancel_requested_ && left_with_question_.empty() && before_ &&
         !Resaved(before_, platform_.ReadFileStamp(path_));
}

// The second turn opens the file anew: a viewer window of this turn's that
// is still up (one that would not close to its keys) is asked to close, and
// gets a moment to go.
void FileTurn::CloseForSecondTurn() {
  AskViewerToClose();
  for (std::int32_t waited = 0; waited < kClosingMs && ViewerStillThere(); waited += kLookAgainMs) {
    platform_.Pause(kLookAgainMs);
  }
}

}  // namespace pagelift

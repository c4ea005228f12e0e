// One file's turn through its viewer: the steps of the sequence taken in
// order, the file's opens, the waits for its viewer's windows, and what the
// turn leaves at its end.
#include "run/file_turn.h"

#include <vector>

#include "run/persons_pause.h"
#include "run/run_summary.h"

namespace pagelift {
namespace {

// The windows that came up instead of a viewer: the end names this many.
constexpr int kMostTitlesNamed = 5;

}  // namespace

void FileTurn::Take(const Step& step) {
  if (not_opened_) return;
  // A file given up on goes straight to its close, wherever a dialog that did
  // not come would have had the turn go on.
  if (given_up_) {
    if (step.kind != Step::CloseKeys && step.kind != Step::CloseViewer) return;
  } else if (resume_at_) {
    if (step.kind != *resume_at_) return;
    resume_at_.reset();
  }
  switch (step.kind) {
    case Step::Open:
      Open();
      break;
    case Step::AwaitViewer: {
      viewer_wait_ = &step;
      const WindowHandle found = AwaitViewer(step);
      if (found != WindowHandle::None) {
        viewer_.TakeViewer(found);
        Found();
      } else if (!since_open_.SomethingCameUp()) {
        // Nothing came: no key of this file goes out, and the end names it.
        // An open that brought up a window is not made again: the second
        // would only leave one more behind.
        Open();
        if (!not_opened_) Wait(2000);
      }
      break;
    }
    case Step::Pause:
      Wait(step.ms);
      break;
    case Step::Keys:
      if (!typed_any_ && viewer_.ViewerGone()) AwaitViewerAgain();
      Type(step.text, step);
      typed_any_ = typed_any_ || delivered_;
      if (!delivered_) GoOnAt(step.miss);
      break;
    case Step::TowardsYes:
    case Step::AnswerYes:
    case Step::LastEnter:
      AnswerTheOverwrite(step);
      break;
    case Step::CloseKeys:
      Close();
      break;
    case Step::AwaitDialog: {
      WindowHandle dialog = AwaitDialog(step);
      // Keys that went in whole and brought nothing are asked for once more,
      // once the viewer answers; those that did not were sent again already.
      bool waited = false;
      if (dialog == WindowHandle::None && step.send_again && delivered_ && viewer_.HasViewer() &&
          AwaitAnswering(waited)) {
        // A viewer that was busy may have brought the dialog up meanwhile.
        if (waited) dialog = LookForDialog(step.text);
        if (dialog == WindowHandle::None) {
          Type(last_keys_, step);
          dialog = AwaitDialog(step);
        }
      }
      last_dialog_ = dialog;
      viewer_.TakeDialog(dialog);
      if (dialog != WindowHandle::None) {
        Found();
      } else {
        GoOnAt(step.miss);
      }
      break;
    }
    case Step::PauseToSettle:
      Wait(settle_ms_);
      break;
    case Step::CloseViewer:
      CloseLoop(step);
      break;
  }
}

void FileTurn::GoOnAt(Step::Miss miss) {
  if (miss == Step::ToSettle) resume_at_ = Step::PauseToSettle;
  if (miss == Step::ToClose) resume_at_ = Step::CloseKeys;
}

// Hands the file to the shell, taking note first of the windows there are
// and of those that match its title already: neither kind is the viewer it
// is about to open. Until the viewer is found, nobody else's keys reach a
// window the wait may take for it. A file the shell could not open gets no
// waits, keys or second open: no viewer is coming for it.
void FileTurn::Open() {
  since_open_.NoteBeforeOpen(title_.c_str());
  KeepKeys();
  const FileOpen opened = platform_.OpenFile(path_);
  if (opened.failed) {
    not_opened_ = NotOpenedLine(path_, opened.error, opened.message);
    return;
  }
  since_open_.NoteOpened(opened.process);
  KeepKeys();
}

// { pump; pause; poll } until a poll finds the viewer's window, at most
// `bound` polls in the file's turn: by the file's title first, else by the
// process the open started. The polls only look.
WindowHandle FileTurn::AwaitViewer(const Step& step) {
  while (viewer_polls_ < step.bound) {
    ++viewer_polls_;
    platform_.ProcessMessages();
    Wait(step.ms);
    const WindowHandle found =
        platform_.FindWindowByTitle(title_.c_str(), viewer_.WindowWaitFilter());
    if (found != WindowHandle::None) return found;
    if (const WindowHandle started = viewer_.ViewerByProcess(); started != WindowHandle::None) {
      return started;
    }
  }
  return WindowHandle::None;
}

// The window the wait took went before the first key: a splash or a loading
// window, which made way for the viewer's own. The wait goes on, within its
// bound, and the window it finds gets the same pause before its keys. When
// none comes, the file has no viewer: no key, and its end closes what its
// open started.
void FileTurn::AwaitViewerAgain() {
  viewer_.ForgetViewer();
  KeepKeys();
  const WindowHandle found = AwaitViewer(*viewer_wait_);
  if (found == WindowHandle::None) return;
  viewer_.TakeViewer(found);
  Found();
  Wait(kBeforeFirstKeysMs);
}

// The same for a dialog, after keys that went in whole; keys that did not
// bring up nothing to wait for, but a dialog may have come all the same.
WindowHandle FileTurn::AwaitDialog(const Step& step) {
  if (!delivered_) return LookForDialog(step.text);
  for (int poll = 0; poll < step.bound; ++poll) {
    platform_.ProcessMessages();
    Wait(step.ms);
    if (const WindowHandle found = LookForDialog(step.text); found != WindowHandle::None) {
      return found;
    }
  }
  return WindowHandle::None;
}

// The dialog by its usual title; else, in any language, the viewer's window
// that came up in answer to the keys.
WindowHandle FileTurn::LookForDialog(const char16_t* title) {
  const WindowHandle titled = platform_.FindWindowByTitle(title, viewer_.DialogFilter());
  return titled != WindowHandle::None ? titled : viewer_.NewDialog();
}

// A window of the viewer's that a wait found is kept from everybody else's
// keys. It keeps the front: the next keys are for it.
void FileTurn::Found() {
  KeepKeys();
}

// A file whose viewer was never found leaves nothing open that its opens
// started: those windows are asked to close, the gentle way, and named
// when they would not.
FileTurnEnd FileTurn::End() {
  FileTurnEnd end;
  end.not_opened = not_opened_;
  end.viewer_found = viewer_.HasViewer();
  end.left_with_question = left_with_question_;
  if (end.viewer_found) return end;
  end.came_up = since_open_.TitlesOfWhatCameUp(kMostTitlesNamed);
  std::vector<WindowHandle> left = since_open_.WindowsOfStartedProcesses();
  if (left.empty()) return end;
  DesktopWindows& desktop = platform_.Windows();
  for (WindowHandle window : left) platform_.AskToClose(window);
  for (std::int32_t waited = 0; waited < kClosingMs && !left.empty(); waited += kLookAgainMs) {
    platform_.Pause(kLookAgainMs);
    std::erase_if(left, [&](WindowHandle window) { return !desktop.IsWindowVisible(window); });
  }
  for (WindowHandle window : left) {
    char16_t title[kTitleBufferSize] = {};
    desktop.ReadWindowTitle(window, title, kTitleBufferSize);
    end.left_open.emplace_back(title);
  }
  return end;
}

FileTurnEnd ResaveFile(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
                       const std::u16string& path, const std::optional<FileStamp>& before) {
  FileTurn turn(platform, view, cancel_requested, path, before);
  for (const Step& step : kPerFileSequence) turn.Take(step);
  return turn.End();
}

}  // namespace pagelift

// The turn's answers to its viewer's questions (the overwrite, the question
// before closing), a viewer busy before keys are sent again, and the close:
// the close keys in a loop, or close requests for a file given up on.
#include "run/file_turn.h"

#include <cstddef>

#include "run/dialog_buttons.h"
#include "run/persons_pause.h"
#include "run/resave_check.h"

namespace pagelift {
namespace {

// A viewer's dialogs stand on one another: the Save As, its confirmation,
// an error box.
constexpr int kMostDialogsAsked = 4;

// A viewer that answers no message is looked at this often, for at most so
// long, before the keys it missed are sent again.
constexpr std::int32_t kBusyLookMs = 500;
constexpr std::int32_t kBusyBoundMs = 20000;

// Between the keys that move a question's focus to its answer, and after
// the Enter that gives it, before the close loop looks again.
constexpr std::int32_t kBetweenAnswerKeysMs = 500;
constexpr std::int32_t kAfterAnswerMs = 1000;

}  // namespace

// Keys sent again to a viewer that answers no message would wait in its
// queue for whatever it shows next (the dialog's name field): they wait
// until it answers again, within a bound. False when it never did;
// `waited` says whether it was busy at all.
bool FileTurn::AwaitAnswering(bool& waited) {
  for (std::int32_t busy_ms = 0; !viewer_.ViewerAnswers(); busy_ms += kBusyLookMs) {
    if (busy_ms >= kBusyBoundMs || cancel_requested_) return false;
    waited = true;
    platform_.ProcessMessages();
    platform_.Pause(kBusyLookMs);
  }
  return true;
}

// The overwrite question is answered yes whatever button has the focus:
// Left goes only when Enter would not answer yes already, and Enter only
// when it then does; when the run cannot tell, both go, as they always
// did. The last Enter is for the viewer's window: while the Save As or its
// question is still up, it would only answer one of them again. While a
// person is at work, its Yes is pressed instead, and neither the Left nor
// the last Enter goes: with the dialogs gone, that Enter would only take
// the front from the person for the viewer's document.
void FileTurn::AnswerTheOverwrite(const Step& step) {
  if (step.kind == Step::TowardsYes) pressing_yes_ = PressableFor(last_dialog_, Answer::Yes);
  if (pressing_yes_) {
    if (step.kind == Step::AnswerYes) {
      if (!Press(last_dialog_, *pressing_yes_)) GoOnAt(step.miss);
    } else {
      // Where the keys would have handled the window's messages.
      platform_.ProcessMessages();
    }
    return;
  }
  bool send = true;
  if (step.kind == Step::LastEnter) {
    send = !viewer_.DialogsUp();
  } else {
    const std::optional<bool> yes = EnterAnswers(platform_.Windows(), last_dialog_, Answer::Yes);
    send = step.kind == Step::TowardsYes ? yes != true : yes != false;
  }
  if (!send) {
    if (step.kind == Step::AnswerYes) GoOnAt(step.miss);
    return;
  }
  Type(step.text, step);
  if (!delivered_) GoOnAt(step.miss);
}

// { poll; the close keys; pause } while the viewer's window is there, at
// most `bound` rounds. A question that came up in answer to the close keys
// is answered, not pressed again and again.
//
// At the viewer's pace the loop looks every so often for the window gone
// (and for a question), and sends the close keys again only once the fixed
// pace's interval has passed since the last: a viewer that takes its time
// to close is not pressed harder.
void FileTurn::CloseLoop(const Step& step) {
  const std::int32_t look_ms = pace_ == RunPace::Viewers ? kViewersLookMs : step.ms;
  std::int32_t since_keys_ms = step.ms;
  for (int round = 0; ViewerStillThere();) {
    const bool due = since_keys_ms >= step.ms;
    if (due && round == step.bound) break;
    const WindowHandle question =
        given_up_ || delivered_ ? viewer_.CloseQuestion() : WindowHandle::None;
    if (question != WindowHandle::None) {
      // An answer is a round of its own, after which the keys go at once.
      ++round;
      if (!AnswerCloseQuestion(question)) break;
      since_keys_ms = step.ms;
      continue;
    }
    if (due) {
      ++round;
      platform_.ProcessMessages();
      Close();
      since_keys_ms = 0;
    }
    Wait(look_ms);
    since_keys_ms += look_ms;
  }
  // The viewer is done with: the front goes back to where the person
  // works, if the run's keys left it elsewhere.
  GiveFrontBack();
}

// A question before closing: once the file is re-saved, the viewer is told
// not to save it again (the question's No), once. Otherwise, or when the run
// cannot tell its No, the question is cancelled as the close keys always
// did, and the viewer is left open with what it holds. False when it was
// left open.
bool FileTurn::AnswerCloseQuestion(WindowHandle question) {
  viewer_.TakeDialog(question);
  KeepKeys();
  if (!given_up_ && !answered_close_question_ && Resaved(before_, platform_.ReadFileStamp(path_))) {
    answered_close_question_ = true;
    if (const std::optional<std::int32_t> no = PressableFor(question, Answer::No);
        no && Press(question, *no)) {
      Wait(kAfterAnswerMs);
      return true;
    }
    if (FocusOn(question, Answer::No)) {
      Type(u"~");
      if (delivered_) {
        Wait(kAfterAnswerMs);
        return true;
      }
    }
  }
  LeaveWithQuestion(question);
  return false;
}

// Moves the question's focus to the button that gives `answer`, a Right at a
// time (its buttons go round), and says whether Enter now gives it; false
// when the run cannot tell or the keys did not go in.
bool FileTurn::FocusOn(WindowHandle dialog, Answer answer) {
  DesktopWindows& desktop = platform_.Windows();
  const std::size_t most = ButtonsOf(desktop, dialog).size();
  for (std::size_t press = 0;; ++press) {
    const std::optional<bool> there = EnterAnswers(desktop, dialog, answer);
    if (!there || *there) return there.value_or(false);
    if (press == most) return false;
    Type(u"{RIGHT}");
    if (!delivered_) return false;
    Wait(kBetweenAnswerKeysMs);
  }
}

// Cancels the question and leaves its viewer open, for the end to name. The
// front does not stay with it: the next file's turn would take it for a
// window of the person's.
void FileTurn::LeaveWithQuestion(WindowHandle question) {
  if (given_up_) {
    platform_.Viewer().AskToClose(question);
  } else {
    Type(u"%{F4}");
  }
  left_with_question_ = viewer_.ViewerTitle();
  DesktopWindows& desktop = platform_.Windows();
  if (viewer_.Kept()->Covers(desktop.ForegroundWindow())) view_.BringMainWindowToFront();
}

// The keys that close the file in its viewer, or, for a file given up on
// (before them or in their wait for a pause), close requests, which need no
// keyboard.
void FileTurn::Close() {
  if (!given_up_) {
    static constexpr Step kCloseKeys{.kind = Step::CloseKeys};
    Type(viewer_.CloseKeys(), kCloseKeys);
  }
  if (given_up_) AskViewerToClose();
}

// The viewer's dialogs are asked first, the topmost first, each given a
// moment to go, as their close boxes would be clicked one after another;
// then the viewer's window. A dialog that stays keeps the viewer's window
// from taking the request, and is asked again in the next round.
void FileTurn::AskViewerToClose() {
  if (!viewer_.HasViewer()) return;
  const WindowFilter is_viewer = viewer_.CloseLoopFilter();
  DesktopWindows& desktop = platform_.Windows();
  for (int asked = 0; asked < kMostDialogsAsked; ++asked) {
    const WindowHandle target = viewer_.KeyTarget();
    if (!desktop.IsWindowVisible(target)) return;  // nothing of the viewer's is up
    platform_.Viewer().AskToClose(target);
    if (is_viewer(target)) return;
    for (std::int32_t waited = 0; waited < kClosingMs && desktop.IsWindowVisible(target);
         waited += kLookAgainMs) {
      platform_.Pause(kLookAgainMs);
    }
    if (desktop.IsWindowVisible(target)) return;
  }
}

}  // namespace pagelift

// The turn's keys: sent only into the viewer's windows, in a pause of the
// person's, sent again when somebody broke them; and the front given back to
// the person's window.
#include "run/file_turn.h"

#include <utility>

#include "run/persons_pause.h"

namespace pagelift {
namespace {

// A sequence that somebody else broke (the front taken between its keys) is
// sent again whole, at most this many times a step, once this long has
// shown nothing of it.
constexpr int kMostResends = 2;
constexpr std::int32_t kEffectShowsMs = 1000;

// The keys that answer a question before closing: sent once, as the close
// keys are.
constexpr Step kAnswerKeys{.kind = Step::CloseKeys};

}  // namespace

// Keys go only into the viewer's windows, in a pause of everybody else's
// typing; whatever else is in front (a program the user works in, our own
// window, the taskbar) gives way to the viewer first, and when it does not,
// the keys are withheld. The front stays with the viewer afterwards: it goes
// back when the person is at work again, or when the file is done. A
// sequence that did not go in whole, of which nothing came, is sent again in
// the next pause while the window it was for is still there.
void FileTurn::Type(const char16_t* keys, const Step& step) {
  last_keys_ = keys;
  delivered_ = false;
  if (!viewer_.HasViewer()) return;
  if (step.pressable) {
    if (const std::optional<std::int32_t> button = PressableFor(last_dialog_, Answer::Yes);
        button && Press(last_dialog_, *button)) {
      // The question answered so needs no last Enter either.
      if (step.kind == Step::AnswerYes) pressing_yes_ = button;
      return;
    }
  }
  // The keys of the sequence's own steps are sent again; the close loop
  // and the dialog waits send theirs again themselves.
  const bool own_step = step.kind == Step::Keys || step.kind == Step::TowardsYes ||
                        step.kind == Step::AnswerYes || step.kind == Step::LastEnter;
  const int most_resends = own_step ? kMostResends : 0;
  // Keys that follow keys which kept the front, while it is still where
  // they go and nobody holds a button, need no pause of the person's.
  const bool follow_on = std::exchange(keeping_front_, false) &&
                         platform_.Windows().ForegroundWindow() == viewer_.KeyTarget() &&
                         !platform_.Persons().MouseButtonHeld();
  // Nor does the window stop answering for them: where the wait would have
  // handled its messages, they are handled now.
  if (follow_on && !Quiet(platform_.Persons())) platform_.ProcessMessages();
  for (int resends = 0;; ++resends) {
    if (!(follow_on && resends == 0) && !WaitForAPause()) {
      given_up_ = true;
      return;
    }
    const WindowHandle target = viewer_.KeyTarget();
    delivered_ = SendWhole(keys, step) || EffectCame(step, target);
    keeping_front_ = delivered_ && step.keeps_front;
    if (delivered_ || resends == most_resends || !platform_.Windows().IsWindowVisible(target) ||
        viewer_.KeyTarget() != target) {
      return;
    }
  }
}

void FileTurn::Type(const char16_t* keys) {
  Type(keys, kAnswerKeys);
}

// The windows there before the keys tell the dialog that answers them. The
// overwrite question's keys bring up none (its answer only closes it): the
// windows before them are never asked about, and listing them would cost a
// look at every window of the desktop.
bool FileTurn::SendWhole(const char16_t* keys, const Step& step) {
  FollowThePerson();
  if (!front_.ReadyForKeys()) return false;
  if (step.kind != Step::TowardsYes && step.kind != Step::AnswerYes &&
      step.kind != Step::LastEnter) {
    since_open_.NoteBeforeKeys();
  }
  return platform_.SendKeys(keys);
}

// A dialog the system draws, while a person is at work: the id of its
// button that gives `answer`, which answers it with no front change and no
// wait for the person's pause; nothing when nobody is at work or that
// button cannot be told, and the keys go.
std::optional<std::int32_t> FileTurn::PressableFor(WindowHandle dialog, Answer answer) {
  if (dialog == WindowHandle::None || !AtWork(platform_.Persons())) return std::nullopt;
  return SystemsButtonFor(platform_.Windows(), dialog, answer);
}

// The press counts as the keys would: the window's messages handled (a
// Cancel clicked meanwhile), the windows there before it, for the dialog
// that answers it, and delivered once the dialog took it.
bool FileTurn::Press(WindowHandle dialog, std::int32_t button) {
  platform_.ProcessMessages();
  since_open_.NoteBeforeKeys();
  delivered_ = platform_.Windows().PressDialogButton(dialog, button);
  keeping_front_ = false;
  return delivered_;
}

// Whether the keys, though their delivery looked broken, did what they are
// for, looked at for a moment.
bool FileTurn::EffectCame(const Step& step, WindowHandle target) {
  if (step.effect == Step::Unseen) return false;
  for (std::int32_t waited = 0;; waited += kLookAgainMs) {
    if (step.effect == Step::DialogComes && LookForDialog(step.awaits) != WindowHandle::None) {
      return true;
    }
    if (step.effect == Step::DialogGoes && !platform_.Windows().IsWindowVisible(target)) {
      return true;
    }
    if (waited >= kEffectShowsMs) return false;
    platform_.ProcessMessages();
    Wait(kLookAgainMs);
  }
}

// The window the person's own input last went to is theirs, and their keys
// that came while the viewer was in front wait for it.
void FileTurn::FollowThePerson() {
  KeyboardWatch& persons = platform_.Persons();
  front_.NotePersonsInput(persons.WindowOfOthersInput());
  persons.HandHeldKeysTo(front_.PersonsWindow());
}

void FileTurn::GiveFrontBack() {
  FollowThePerson();
  front_.GiveFrontBack(platform_.Persons().HoldsOthersKeys());
}

}  // namespace pagelift

// The re-save run: its per-file sequence of keys and waits, and the run over a tree.
#include "run/resave_run.h"

#include <algorithm>
#include <utility>

#include "listing/tree_listing.h"
#include "run/dialog_buttons.h"
#include "run/file_names.h"
#include "run/resave_check.h"
#include "run/run_question.h"
#include "run/run_span.h"
#include "run/viewer_windows.h"

namespace pagelift {
namespace {

// One step of the per-file sequence.
struct Step {
  enum Kind : std::uint8_t {
    Open,           // the shell opens the file
    AwaitViewer,    // poll for the viewer's window; open again if nothing came
    Pause,          // ms
    Keys,           // keys
    CloseKeys,      // the keys that close the file in its viewer
    AwaitDialog,    // poll for the dialog (`text`: its usual title), `ms` apart, at most `bound`
                    // times
    PauseToSettle,  // the file's settle time
    CloseViewer,    // the close keys every `ms` until the window is gone, at most `bound` times
    // The overwrite question's keys, answered by its meaning (`text`: the
    // keys): the Left that moves to its yes, the Enter that answers it, and
    // the last Enter, for the viewer's window once the dialogs are gone.
    TowardsYes,
    AnswerYes,
    LastEnter,
  } kind = Open;
  // Where the turn goes on when the dialog did not come, or the keys did
  // not go in whole: keys meant for a dialog go into that dialog or nowhere.
  enum Miss : std::uint8_t { GoOn, ToSettle, ToClose } miss = GoOn;
  // A dialog that did not come: its keys are sent once more, and waited for.
  bool send_again = false;
  // What shows that the viewer took the keys in: the dialog they ask for
  // came (`awaits`: its usual title), or the dialog they answer went. Keys
  // that show it went in, whatever the check of their delivery said.
  enum Effect : std::uint8_t { Unseen, DialogComes, DialogGoes } effect = Unseen;
  // Keys that the next keys follow within a few seconds: the viewer keeps
  // the front for those, which then wait for no pause of the person's, who
  // is not interrupted again (their keys wait meanwhile, for a while).
  bool keeps_front = false;
  std::int32_t ms = 0;
  int bound = 0;
  const char16_t* text = nullptr;
  const char16_t* awaits = nullptr;
};

// The pause between the viewer's window and its first keys.
constexpr std::int32_t kBeforeFirstKeysMs = 1500;

// The viewer is driven by fixed pauses, and bounded polls for the windows
// it is expected to show.
constexpr Step kPerFileSequence[] = {
    {.kind = Step::Open},
    {.kind = Step::AwaitViewer, .ms = 1000, .bound = 21},
    {.kind = Step::Pause, .ms = kBeforeFirstKeysMs},
    {.kind = Step::Keys, .effect = Step::DialogComes, .text = u"^+S", .awaits = u"Save As"},
    {.kind = Step::AwaitDialog,
     .miss = Step::ToClose,
     .send_again = true,
     .ms = 1000,
     .bound = 5,
     .text = u"Save As"},
    {.kind = Step::Pause, .ms = 1500},
    {.kind = Step::Keys,
     .miss = Step::ToSettle,
     .effect = Step::DialogComes,
     .keeps_front = true,
     .text = u"~",
     .awaits = u"Confirm Save As"},
    {.kind = Step::AwaitDialog,
     .miss = Step::ToSettle,
     .ms = 600,
     .bound = 5,
     .text = u"Confirm Save As"},
    {.kind = Step::Pause, .ms = 1000},
    {.kind = Step::TowardsYes, .miss = Step::ToSettle, .keeps_front = true, .text = u"{LEFT}"},
    {.kind = Step::Pause, .ms = 500},
    {.kind = Step::AnswerYes,
     .miss = Step::ToSettle,
     .effect = Step::DialogGoes,
     .keeps_front = true,
     .text = u"~"},
    {.kind = Step::Pause, .ms = 500},
    {.kind = Step::LastEnter, .text = u"~"},
    {.kind = Step::PauseToSettle},
    {.kind = Step::CloseKeys},
    {.kind = Step::Pause, .ms = 1000},
    {.kind = Step::CloseViewer, .ms = 4000, .bound = 51},
};

static_assert(
    [] {
      std::int32_t sum = 0;
      for (const Step& step : kPerFileSequence) {
        // The pauses, the first poll's pause of each wait, the shortest
        // settle time.
        if (step.kind == Step::Pause || step.kind == Step::AwaitViewer ||
            step.kind == Step::AwaitDialog) {
          sum += step.ms;
        }
        if (step.kind == Step::PauseToSettle) sum += kShortestSettleMs;
      }
      return sum;
    }() == kPrescribedMsPerFile,
    "the per-file sequence's pauses add up to the prescribed time a file");

// Before each key sequence nobody else may have typed or clicked for this
// long, and no mouse button may be down: the keys go in a person's pause,
// never into the middle of their word or drag. How often the run looks again
// meanwhile, handling the window's messages each time.
constexpr std::int32_t kQuietBeforeKeysMs = 1500;
constexpr std::int32_t kLookAgainMs = 100;

bool Quiet(KeyboardWatch& persons) {
  return persons.MsSinceOthersInput() >= kQuietBeforeKeysMs && !persons.MouseButtonHeld();
}

// So many files in a row without a viewer end the run.
constexpr int kFilesWithoutViewerToStop = 3;

// At the end of a run the main window comes forward with its box, in a
// pause of the person's typing like the run's keys; until then its taskbar
// button flashes, and a person who brings it forward themselves is not
// waited for.
void ComeForward(ResavePlatform& platform) {
  while (!platform.MainWindowInFront() && !Quiet(platform.Persons())) {
    platform.ProcessMessages();
    platform.Pause(kLookAgainMs);
  }
  if (!platform.MainWindowInFront()) platform.BringMainWindowToFront();
}

// The taskbar button follows every write of the position.
void ShowPosition(ProgressView& view, int position) {
  view.SetPosition(position);
  view.SetTaskbarValue(view.Position(), view.Max());
}

// How long windows that came up without a viewer get to close when asked,
// and how often the turn looks whether they did.
constexpr std::int32_t kClosingMs = 1000;
constexpr int kMostTitlesNamed = 5;
// A viewer's dialogs stand on one another: the Save As, its confirmation,
// an error box.
constexpr int kMostDialogsAsked = 4;

// A sequence that somebody else broke (the front taken between its keys) is
// sent again whole, at most this many times a step, once this long has
// shown nothing of it.
constexpr int kMostResends = 2;
constexpr std::int32_t kEffectShowsMs = 1000;

// While the viewer keeps the front for the keys that follow, the person's
// keys wait for their window at most this long.
constexpr std::int32_t kLongestHoldMs = 3000;

// A viewer that answers no message is looked at this often, for at most so
// long, before the keys it missed are sent again.
constexpr std::int32_t kBusyLookMs = 500;
constexpr std::int32_t kBusyBoundMs = 20000;

// Between the keys that move a question's focus to its answer, and after
// the Enter that gives it, before the close loop looks again.
constexpr std::int32_t kBetweenAnswerKeysMs = 500;
constexpr std::int32_t kAfterAnswerMs = 1000;

// The keys that answer a question before closing: sent once, as the close
// keys are.
constexpr Step kAnswerKeys{.kind = Step::CloseKeys};

// One file's turn: its viewer's windows, and whether the run gave up typing
// into it (a cancel while a person kept typing). A file given up on gets no
// more keys, pauses or waits, whichever step it was at; its viewer's dialogs
// and then its window are asked to close instead.
class FileTurn {
 public:
  FileTurn(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
           const std::u16string& path, const std::optional<FileStamp>& before)
      : platform_(platform),
        view_(view),
        cancel_requested_(cancel_requested),
        path_(path),
        title_(ViewerTitleOf(path)),
        before_(before),
        settle_ms_(SettleTimeMs(before ? before->size : -1)),
        viewer_(platform.Windows()) {}
  ~FileTurn() { platform_.Persons().KeepOthersKeysOutOf(nullptr); }
  FileTurn(const FileTurn&) = delete;
  FileTurn& operator=(const FileTurn&) = delete;

  void Take(const Step& step);
  FileTurnEnd End();

 private:
  void Open();
  WindowHandle AwaitViewer(const Step& step);
  WindowHandle AwaitDialog(const Step& step);
  WindowHandle LookForDialog(const char16_t* title);
  void Found();
  void Type(const char16_t* keys, const Step& step);
  void Type(const char16_t* keys) { Type(keys, kAnswerKeys); }
  bool SendWhole(const char16_t* keys);
  bool EffectCame(const Step& step, WindowHandle target);
  bool WaitForAPause();
  void Wait(std::int32_t ms);
  void FollowThePerson();
  void GiveFrontBack();
  void Close();
  void AskViewerToClose();
  void GoOnAt(Step::Miss miss);
  void KeepKeys() { platform_.Persons().KeepOthersKeysOutOf(viewer_.Kept()); }
  void AwaitViewerAgain();
  bool AwaitAnswering(bool& waited);
  void AnswerTheOverwrite(const Step& step);
  void CloseLoop(const Step& step);
  bool AnswerCloseQuestion(WindowHandle question);
  bool FocusOn(WindowHandle dialog, Answer answer);
  void LeaveWithQuestion(WindowHandle question);

  ResavePlatform& platform_;
  ProgressView& view_;
  const bool& cancel_requested_;
  const std::u16string& path_;
  const std::u16string title_;
  const std::optional<FileStamp> before_;
  const std::int32_t settle_ms_;
  ViewerWindows viewer_;
  bool given_up_ = false;
  // The last keys, and whether they went in whole.
  const char16_t* last_keys_ = nullptr;
  bool delivered_ = false;
  // A dialog that did not come: the steps up to this one are left out.
  std::optional<Step::Kind> resume_at_;
  // The last keys keep the front for the next, and how long the person's
  // keys have waited meanwhile.
  bool keeping_front_ = false;
  std::int32_t held_for_ms_ = 0;
  // The window wait's step and the polls it has made: a wait that goes on
  // goes on within its bound.
  const Step* viewer_wait_ = nullptr;
  int viewer_polls_ = 0;
  bool typed_any_ = false;
  // The dialog the last dialog wait took.
  WindowHandle last_dialog_ = WindowHandle::None;
  bool answered_close_question_ = false;
  std::u16string left_with_question_;
  // The shell could not open the file: how the end names it.
  std::optional<std::u16string> not_opened_;
};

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
      } else if (!viewer_.SomethingCameUp()) {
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
  viewer_.NoteBeforeOpen(title_.c_str());
  KeepKeys();
  const FileOpen opened = platform_.OpenFile(path_);
  if (opened.failed) {
    not_opened_ = NotOpenedLine(path_, opened.error, opened.message);
    return;
  }
  viewer_.NoteOpened(opened.process);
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
// question is still up, it would only answer one of them again.
void FileTurn::AnswerTheOverwrite(const Step& step) {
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
void FileTurn::CloseLoop(const Step& step) {
  const WindowFilter this_viewer = viewer_.CloseLoopFilter();
  for (int round = 0;
       platform_.FindWindowByTitle(viewer_.CloseLoopTitle(), this_viewer) != WindowHandle::None &&
       round < step.bound;
       ++round) {
    const WindowHandle question =
        given_up_ || delivered_ ? viewer_.CloseQuestion() : WindowHandle::None;
    if (question != WindowHandle::None) {
      if (AnswerCloseQuestion(question)) continue;
      break;
    }
    platform_.ProcessMessages();
    Close();
    Wait(step.ms);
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
    platform_.AskToClose(question);
  } else {
    Type(u"%{F4}");
  }
  left_with_question_ = viewer_.ViewerTitle();
  DesktopWindows& desktop = platform_.Windows();
  if (viewer_.Kept()->Covers(desktop.ForegroundWindow())) platform_.BringMainWindowToFront();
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
    delivered_ = SendWhole(keys) || EffectCame(step, target);
    keeping_front_ = delivered_ && step.keeps_front;
    if (delivered_ || resends == most_resends || !platform_.Windows().IsWindowVisible(target) ||
        viewer_.KeyTarget() != target) {
      return;
    }
  }
}

bool FileTurn::SendWhole(const char16_t* keys) {
  FollowThePerson();
  if (!viewer_.ReadyForKeys()) return false;
  viewer_.NoteBeforeKeys();
  return platform_.SendKeys(keys);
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
  viewer_.NotePersonsInput(persons.WindowOfOthersInput());
  persons.HandHeldKeysTo(viewer_.PersonsWindow());
}

void FileTurn::GiveFrontBack() {
  FollowThePerson();
  viewer_.GiveFrontBack(platform_.Persons().HoldsOthersKeys());
}

// A pause of the sequence; when the person's keys begin to wait meanwhile,
// their window gets the front back for them: at once, or, while the viewer
// keeps the front for the keys that follow, once they have waited so long.
void FileTurn::Wait(std::int32_t ms) {
  KeyboardWatch& persons = platform_.Persons();
  for (std::int32_t left = ms; left > 0;) {
    const bool held = persons.HoldsOthersKeys();
    std::int32_t slice = left;
    if (!held) {
      held_for_ms_ = 0;
    } else if (!keeping_front_ || held_for_ms_ >= kLongestHoldMs) {
      GiveFrontBack();
    } else {
      slice = std::min(left, kLongestHoldMs - held_for_ms_);
    }
    const std::int32_t waited = slice - platform_.Pause(slice);
    if (held) held_for_ms_ += waited;
    left -= waited;
  }
}

// Waits, handling messages, until nobody else has typed or clicked for a
// while and no mouse button is down. Meanwhile the person's window has the
// front. False when a cancel came while somebody kept at it: the file is
// given up rather than typed into.
bool FileTurn::WaitForAPause() {
  KeyboardWatch& persons = platform_.Persons();
  bool waited = false;
  for (;;) {
    const std::int64_t quiet_ms = persons.MsSinceOthersInput();
    const bool button_down = persons.MouseButtonHeld();
    if (quiet_ms >= kQuietBeforeKeysMs && !button_down) break;
    if (cancel_requested_) return false;
    if (!waited) {
      view_.SetStatusText(u"Waiting ...");
      view_.SetTaskbarState(TaskbarState::Paused);
      waited = true;
    }
    GiveFrontBack();
    platform_.ProcessMessages();
    platform_.Pause(button_down ? kLookAgainMs
                                : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                      kQuietBeforeKeysMs - quiet_ms, 1, kLookAgainMs)));
  }
  if (waited) {
    view_.SetTaskbarState(TaskbarState::Normal);
    if (!cancel_requested_) view_.SetStatusText(u"Working ...");
  }
  return true;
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
    platform_.AskToClose(target);
    if (is_viewer(target)) return;
    for (std::int32_t waited = 0; waited < kClosingMs && desktop.IsWindowVisible(target);
         waited += kLookAgainMs) {
      platform_.Pause(kLookAgainMs);
    }
    if (desktop.IsWindowVisible(target)) return;
  }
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
  end.came_up = viewer_.TitlesOfWhatCameUp(kMostTitlesNamed);
  std::vector<WindowHandle> left = viewer_.WindowsOfStartedProcesses();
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

// The tree's PDF files, listed while the window answers, its status saying
// how many were found so far; the time they take at the run's pauses is
// added to `prescribed_ms`. A cancel ends the listing (nothing, and the
// status as it was); one from before the run does not count. A listing error
// passes out with the status and the cancel as they were.
std::optional<std::vector<std::u16string>> ListTree(ResavePlatform& platform, ProgressView& view,
                                                    bool& cancel_requested,
                                                    const std::u16string& folder,
                                                    const std::u16string& status_before,
                                                    std::int64_t& prescribed_ms) {
  const bool requested_before = std::exchange(cancel_requested, false);
  const char16_t separator = view.ThousandsSeparator();
  std::size_t found = 0;
  std::size_t shown = 0;
  view.SetStatusText(ListingText(0, separator));
  std::vector<std::u16string> files;
  try {
    platform.WhileAnswering(
        [&] {
          files = ListPdfFiles(platform.Directories(), folder, [&](std::size_t so_far) {
            found = so_far;
            return !cancel_requested;
          });
          for (const std::u16string& file : files) {
            if (cancel_requested) return;
            const std::optional<FileStamp> stamp = platform.ReadFileStamp(file);
            prescribed_ms += PrescribedMs(stamp ? stamp->size : -1);
          }
        },
        [&] {
          if (found == shown || cancel_requested) return;
          shown = found;
          view.SetStatusText(ListingText(found, separator));
        });
  } catch (...) {
    view.SetStatusText(status_before);
    cancel_requested = requested_before;
    throw;
  }
  if (!cancel_requested) return files;
  view.SetStatusText(status_before);
  cancel_requested = false;
  return std::nullopt;
}

}  // namespace

FileTurnEnd ResaveFile(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
                       const std::u16string& path, const std::optional<FileStamp>& before) {
  FileTurn turn(platform, view, cancel_requested, path, before);
  for (const Step& step : kPerFileSequence) turn.Take(step);
  return turn.End();
}

std::int64_t PrescribedMs(std::int64_t size) {
  return kPrescribedMsPerFile + SettleTimeMs(size) - kShortestSettleMs;
}

void RunResave(ResavePlatform& platform, ProgressView& view, bool& cancel_requested,
               const std::optional<std::u16string>& given_folder) {
  RunSpan span(platform, view);
  // A folder handed in from outside gets the listing's own messages when it
  // is none; a picker's choice that is none means the picker was cancelled.
  const std::u16string folder = given_folder ? *given_folder : platform.PickFolder();
  if (!given_folder && !platform.Directories().IsDirectory(folder)) return;
  // A run that starts nothing leaves the status as it found it.
  const std::u16string status_before = view.StatusText();
  std::int64_t prescribed_ms = 0;
  span.Listing();
  const std::optional<std::vector<std::u16string>> listed =
      ListTree(platform, view, cancel_requested, folder, status_before, prescribed_ms);
  span.Listed();
  // Cancelled or closed while the tree was listed: nothing is asked, nothing
  // started.
  if (!listed || view.Closing()) return;
  const std::vector<std::u16string>& files = *listed;
  if (!files.empty() && !view.AskToStart(RunQuestion(files.size(), folder, prescribed_ms,
                                                     view.ThousandsSeparator()))) {
    view.SetStatusText(status_before);
    return;
  }

  ResaveCheck check;
  if (!files.empty()) {
    span.Working();
    view.SetStatusText(u"Working ...");
    view.SetTaskbarState(TaskbarState::Normal);
    view.SetMax(static_cast<int>(files.size()));
    ShowPosition(view, 0);
    int without_viewer = 0;
    for (const std::u16string& file : files) {
      if (cancel_requested) break;
      const std::optional<FileStamp> before = check.NoteBeforeOpen(platform, file);
      FileTurnEnd end = ResaveFile(platform, view, cancel_requested, file, before);
      ShowPosition(view, view.Position() + 1);
      check.NoteLeftOpen(std::move(end.left_open));
      if (!end.left_with_question.empty()) {
        check.NoteLeftWithQuestion(std::move(end.left_with_question));
      }
      if (end.not_opened) {
        // The file's fault, not the viewer's: the files without a viewer in a
        // row are counted on past it.
        check.NoteNotOpened(std::move(*end.not_opened));
        continue;
      }
      without_viewer = end.viewer_found ? 0 : without_viewer + 1;
      for (std::u16string& title : end.came_up) check.NoteCameUp(std::move(title));
      if (without_viewer == kFilesWithoutViewerToStop && &file != &files.back()) {
        // No viewer is coming: the rest of the tree would only be opened
        // into the same windows.
        check.NoteStoppedWithoutViewer(kFilesWithoutViewerToStop);
        break;
      }
      if (end.viewer_found) check.ForgetWhatCameUp();
    }
  }
  view.SetStatusText(u"Done!");
  // Nothing of the viewer's work is seen but its windows: a file it did not
  // write would otherwise end in "Done!" like all the others, and so would a
  // viewer left open with its question.
  const RunTally tally = check.Tally(platform, files.size());
  const bool warning = !tally.not_resaved.empty() || !tally.left_with_question.empty();
  view.SetTaskbarState(warning ? TaskbarState::Error : TaskbarState::None);
  // Before the box, which may wait for the user for hours.
  span.End();
  if (files.empty()) {
    view.Tell(NoPdfFilesText(folder));
    return;
  }
  // A person who closed the main window during the run is not kept from
  // its end by figures, only by files that were not re-saved.
  if (tally.opened > 0 && (warning || !view.Closing())) {
    ComeForward(platform);
    span.StopWatching();
    view.ShowRunSummary(RunSummaryMessage(tally, view.DecimalPoint()), warning);
    if (warning) view.SetTaskbarState(TaskbarState::None);
  }
}

void RequestCancel(ProgressView& view, bool& cancel_requested) {
  view.SetStatusText(u"Canceling ...");
  cancel_requested = true;
}

void RequestClose(ProgressView& view, bool& cancel_requested) {
  view.SetStatusText(u"Closing ...");
  cancel_requested = true;
}

void TellARunIsGoing(ProgressView& view, bool cancel_requested) {
  if (!cancel_requested) view.SetStatusText(u"Already working ...");
}

std::u16string ListingText(std::size_t found, char16_t thousands_separator) {
  if (found == 0) return u"Listing ...";
  return u"Listing ... " + GroupedNumber(found, thousands_separator);
}

}  // namespace pagelift

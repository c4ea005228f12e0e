// One file's turn through its viewer: what the turn holds between the steps
// of the per-file sequence, shared by the files that take those steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/file_stamp.h"
#include "run/dialog_buttons.h"
#include "run/file_names.h"
#include "run/per_file_steps.h"
#include "run/progress_view.h"
#include "run/resave_platform.h"
#include "run/resave_run.h"
#include "run/turn_pace.h"
#include "run/viewer_front.h"
#include "run/viewer_windows.h"
#include "run/windows_since_open.h"

namespace pagelift {

// How long windows asked to close get to go, looked at every kLookAgainMs.
inline constexpr std::int32_t kClosingMs = 1000;

// One file's turn: its viewer's windows, and whether the run gave up typing
// into it (a cancel while a person kept typing). A file given up on gets no
// more keys, pauses or waits, whichever step it was at; its viewer's dialogs
// and then its window are asked to close instead.
class FileTurn {
 public:
  FileTurn(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
           const std::u16string& path, const std::optional<FileStamp>& before, RunPace pace)
      : platform_(platform),
        view_(view),
        cancel_requested_(cancel_requested),
        path_(path),
        title_(ViewerTitleOf(path)),
        before_(before),
        settle_ms_(SettleTimeMs(before ? before->size : -1)),
        since_open_(platform.Windows()),
        viewer_(platform.Windows(), since_open_),
        front_(platform.Windows(), since_open_, viewer_),
        pace_(pace) {}
  ~FileTurn() { platform_.Persons().KeepOthersKeysOutOf(nullptr); }
  FileTurn(const FileTurn&) = delete;
  FileTurn& operator=(const FileTurn&) = delete;

  void Take(const Step& step);
  FileTurnEnd End();
  // The viewer's pace and the second turn (file_turn_pace.cpp).
  bool NeedsSecondTurn();
  void CloseForSecondTurn();

 private:
  // The opens and the waits for the viewer's windows (file_turn.cpp).
  void Open();
  WindowHandle AwaitViewer(const Step& step);
  WindowHandle AwaitDialog(const Step& step);
  WindowHandle LookForDialog(const char16_t* title);
  void Found();
  void GoOnAt(Step::Miss miss);
  void KeepKeys() { platform_.Persons().KeepOthersKeysOutOf(viewer_.Kept()); }
  void AwaitViewerAgain();
  // The keys and the front (file_turn_keys.cpp).
  void Type(const char16_t* keys, const Step& step);
  void Type(const char16_t* keys);
  bool SendWhole(const char16_t* keys, const Step& step);
  bool EffectCame(const Step& step, WindowHandle target);
  void FollowThePerson();
  void GiveFrontBack();
  // The person's pause (persons_pause.cpp).
  bool WaitForAPause();
  void Wait(std::int32_t ms);
  // A pause at the turn's pace, and what it stands for (file_turn_pace.cpp).
  void WaitFor(std::int32_t ms, PauseSign sign);
  bool Seen(PauseSign sign);
  bool ViewerStillThere();
  // The viewer's questions and its close (file_turn_answers.cpp).
  void Close();
  void AskViewerToClose();
  bool AwaitAnswering(bool& waited);
  void AnswerTheOverwrite(const Step& step);
  void CloseLoop(const Step& step);
  bool AnswerCloseQuestion(WindowHandle question);
  std::optional<std::int32_t> PressableFor(WindowHandle dialog, Answer answer);
  bool Press(WindowHandle dialog, std::int32_t button);
  bool FocusOn(WindowHandle dialog, Answer answer);
  void LeaveWithQuestion(WindowHandle question);

  ResavePlatform& platform_;
  ProgressView& view_;
  const bool& cancel_requested_;
  const std::u16string& path_;
  const std::u16string title_;
  const std::optional<FileStamp> before_;
  const std::int32_t settle_ms_;
  // What came up since the open, which windows are the viewer's, and the
  // front.
  WindowsSinceOpen since_open_;
  ViewerWindows viewer_;
  ViewerFront front_;
  const RunPace pace_;
  // The time the turn has waited so far, and when the window the next keys
  // are for was found: a lower bound of the time since it came up.
  std::int64_t waited_ms_ = 0;
  std::int64_t found_at_ms_ = 0;
  bool viewer_gone_ = false;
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
  // A person at work: the overwrite question is answered through its Yes.
  std::optional<std::int32_t> pressing_yes_;
  std::u16string left_with_question_;
  // The shell could not open the file: how the end names it.
  std::optional<std::u16string> not_opened_;
};

}  // namespace pagelift

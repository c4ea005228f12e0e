// The re-save run: its per-file sequence of keys and waits, and the run over a tree.
#include "run/resave_run.h"

#include <algorithm>
#include <utility>

#include "listing/tree_listing.h"
#include "run/file_names.h"
#include "run/resave_check.h"
#include "run/run_question.h"
#include "run/run_span.h"
#include "run/viewer_windows.h"

namespace pagelift {
namespace {

// One step of the per-file sequence.
struct Step {
  enum Kind {
    Open,           // the shell opens the file
    AwaitViewer,    // poll for the viewer's window; open again if nothing came
    Pause,          // ms
    Keys,           // keys
    CloseKeys,      // the keys that close the file in its viewer
    AwaitDialog,    // poll for the dialog (`text`: its usual title), `ms` apart, at most `bound`
                    // times
    PauseToSettle,  // the file's settle time
    CloseViewer,    // the close keys every `ms` until the window is gone, at most `bound` times
  } kind = Open;
  const char16_t* text = nullptr;
  std::int32_t ms = 0;
  int bound = 0;
  // Where the turn goes on when the dialog did not come, or the keys did
  // not go in whole: keys meant for a dialog go into that dialog or nowhere.
  enum Miss { GoOn, ToSettle, ToClose } miss = GoOn;
  // A dialog that did not come: its keys are sent once more, and waited for.
  bool send_again = false;
};

// The viewer is driven by fixed pauses, and bounded polls for the windows
// it is expected to show.
constexpr Step kPerFileSequence[] = {
    {Step::Open},
    {Step::AwaitViewer, nullptr, 1000, 21},
    {Step::Pause, nullptr, 1500},
    {Step::Keys, u"^+S"},
    {Step::AwaitDialog, u"Save As", 1000, 5, Step::ToClose, true},
    {Step::Pause, nullptr, 1500},
    {Step::Keys, u"~", 0, 0, Step::ToSettle},
    {Step::AwaitDialog, u"Confirm Save As", 600, 5, Step::ToSettle},
    {Step::Pause, nullptr, 1000},
    {Step::Keys, u"{LEFT}", 0, 0, Step::ToSettle},
    {Step::Pause, nullptr, 500},
    {Step::Keys, u"~", 0, 0, Step::ToSettle},
    {Step::Pause, nullptr, 500},
    {Step::Keys, u"~"},
    {Step::PauseToSettle},
    {Step::CloseKeys},
    {Step::Pause, nullptr, 1000},
    {Step::CloseViewer, nullptr, 4000, 51},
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

bool Quiet(PersonsInput& persons) {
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

// One file's turn: its viewer's windows, and whether the run gave up typing
// into it (a cancel while a person kept typing). A file given up on gets no
// more keys, pauses or waits, whichever step it was at; its viewer's dialogs
// and then its window are asked to close instead.
class FileTurn {
 public:
  FileTurn(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
           const std::u16string& path, std::int64_t size)
      : platform_(platform),
        view_(view),
        cancel_requested_(cancel_requested),
        path_(path),
        title_(ViewerTitleOf(path)),
        settle_ms_(SettleTimeMs(size)),
        viewer_(platform.Windows()) {}
  ~FileTurn() { platform_.Persons().KeepKeysFrom(nullptr); }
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
  void Type(const char16_t* keys);
  bool WaitForAPause();
  void Close();
  void AskViewerToClose();
  void GoOnAt(Step::Miss miss);
  void KeepKeys() { platform_.Persons().KeepKeysFrom(viewer_.Kept()); }

  ResavePlatform& platform_;
  ProgressView& view_;
  const bool& cancel_requested_;
  const std::u16string& path_;
  const std::u16string title_;
  const std::int32_t settle_ms_;
  ViewerWindows viewer_;
  bool given_up_ = false;
  // The last keys, and whether they went in whole.
  const char16_t* last_keys_ = nullptr;
  bool delivered_ = false;
  // A dialog that did not come: the steps up to this one are left out.
  std::optional<Step::Kind> resume_at_;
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
      const WindowHandle found = AwaitViewer(step);
      if (found != WindowHandle::None) {
        viewer_.TakeViewer(found);
        Found();
      } else if (!viewer_.SomethingCameUp()) {
        // Nothing came: no key of this file goes out, and the end names it.
        // An open that brought up a window is not made again: the second
        // would only leave one more behind.
        Open();
        if (!not_opened_) platform_.Pause(2000);
      }
      break;
    }
    case Step::Pause:
      platform_.Pause(step.ms);
      break;
    case Step::Keys:
      Type(step.text);
      if (!delivered_) GoOnAt(step.miss);
      break;
    case Step::CloseKeys:
      Close();
      break;
    case Step::AwaitDialog: {
      WindowHandle dialog = AwaitDialog(step);
      if (dialog == WindowHandle::None && step.send_again && viewer_.HasViewer()) {
        Type(last_keys_);
        dialog = AwaitDialog(step);
      }
      viewer_.TakeDialog(dialog);
      if (dialog != WindowHandle::None) {
        Found();
      } else {
        GoOnAt(step.miss);
      }
      break;
    }
    case Step::PauseToSettle:
      platform_.Pause(settle_ms_);
      break;
    case Step::CloseViewer: {
      const WindowFilter this_viewer = viewer_.CloseLoopFilter();
      for (int round = 0; platform_.FindWindowByTitle(viewer_.CloseLoopTitle(), this_viewer) !=
                              WindowHandle::None &&
                          round < step.bound;
           ++round) {
        platform_.ProcessMessages();
        Close();
        platform_.Pause(step.ms);
      }
      break;
    }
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
// `bound` polls: by the file's title first, else by the process the open
// started. The polls only look.
WindowHandle FileTurn::AwaitViewer(const Step& step) {
  for (int poll = 0; poll < step.bound; ++poll) {
    platform_.ProcessMessages();
    platform_.Pause(step.ms);
    const WindowHandle found =
        platform_.FindWindowByTitle(title_.c_str(), viewer_.WindowWaitFilter());
    if (found != WindowHandle::None) return found;
    if (const WindowHandle started = viewer_.ViewerByProcess(); started != WindowHandle::None) {
      return started;
    }
  }
  return WindowHandle::None;
}

// The same for a dialog, after keys that went in whole; keys that did not
// bring up nothing to wait for, but a dialog may have come all the same.
WindowHandle FileTurn::AwaitDialog(const Step& step) {
  if (!delivered_) return LookForDialog(step.text);
  for (int poll = 0; poll < step.bound; ++poll) {
    platform_.ProcessMessages();
    platform_.Pause(step.ms);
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
// keys; when it came to the front by itself, the front goes back.
void FileTurn::Found() {
  KeepKeys();
  viewer_.GiveFrontBack();
}

// Keys go only into the viewer's windows, in a pause of everybody else's
// typing; whatever else is in front (a program the user works in, our own
// window, the taskbar) gives way to the viewer first, and when it does not,
// the keys are withheld. The window that gave way gets the front back.
void FileTurn::Type(const char16_t* keys) {
  last_keys_ = keys;
  delivered_ = false;
  if (!viewer_.HasViewer()) return;
  if (!WaitForAPause()) {
    given_up_ = true;
    return;
  }
  if (viewer_.ReadyForKeys()) {
    viewer_.NoteBeforeKeys();
    delivered_ = platform_.SendKeys(keys);
  }
  viewer_.GiveFrontBack();
}

// Waits, handling messages, until nobody else has typed or clicked for a
// while and no mouse button is down. False when a cancel came while
// somebody kept at it: the file is given up rather than typed into.
bool FileTurn::WaitForAPause() {
  PersonsInput& persons = platform_.Persons();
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
  if (!given_up_) Type(viewer_.CloseKeys());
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
    const WindowHandle target = viewer_.CloseTarget();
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
                       const std::u16string& path, std::int64_t size) {
  FileTurn turn(platform, view, cancel_requested, path, size);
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
      FileTurnEnd end =
          ResaveFile(platform, view, cancel_requested, file, before ? before->size : -1);
      ShowPosition(view, view.Position() + 1);
      check.NoteLeftOpen(std::move(end.left_open));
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
  // write would otherwise end in "Done!" like all the others.
  const RunTally tally = check.Tally(platform, files.size());
  const bool warning = !tally.not_resaved.empty();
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

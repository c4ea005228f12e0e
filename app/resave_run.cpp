// The re-save run: its per-file sequence of keys and waits, and the run over a tree.
#include "app/resave_run.h"

#include "app/file_names.h"
#include "app/resave_check.h"
#include "app/run_span.h"
#include "app/viewer_windows.h"

namespace pagelift {
namespace {

// One step of the per-file sequence.
struct Step {
  enum Kind {
    Open,           // the shell opens the file
    AwaitViewer,    // poll for the viewer's window; open again if it never came
    Pause,          // ms
    Keys,           // keys
    AwaitDialog,    // poll for `title`, `ms` apart, at most `bound` times
    PauseToSettle,  // the file's settle time
    CloseViewer,    // Alt+F4 every `ms` until the window is gone, at most `bound` times
  } kind = Open;
  const char16_t* text = nullptr;
  std::int32_t ms = 0;
  int bound = 0;
};

// The viewer is driven blind: fixed pauses, and bounded polls for the
// windows it is expected to show.
constexpr Step kPerFileSequence[] = {
    {Step::Open},
    {Step::AwaitViewer, nullptr, 1000, 21},
    {Step::Pause, nullptr, 1500},
    {Step::Keys, u"^+S"},
    {Step::AwaitDialog, u"Save As", 1000, 5},
    {Step::Pause, nullptr, 1500},
    {Step::Keys, u"~"},
    {Step::AwaitDialog, u"Confirm Save As", 600, 5},
    {Step::Pause, nullptr, 1000},
    {Step::Keys, u"{LEFT}"},
    {Step::Pause, nullptr, 500},
    {Step::Keys, u"~"},
    {Step::Pause, nullptr, 500},
    {Step::Keys, u"~"},
    {Step::PauseToSettle},
    {Step::Keys, u"%{F4}"},
    {Step::Pause, nullptr, 1000},
    {Step::CloseViewer, u"%{F4}", 4000, 51},
};

// When a wait ran out, or the user clicked into the program meanwhile, the
// foreground window may be our own or the desktop: the keys are not sent.
void SendKeysToViewer(ResavePlatform& platform, const char16_t* keys) {
  if (MayTypeIntoForeground(platform.Windows())) platform.SendKeys(keys);
}

// { pump; pause; poll } until a poll finds the window, at most `bound` polls.
bool Await(ResavePlatform& platform, const char16_t* title, const WindowFilter& accept,
           std::int32_t ms, int bound) {
  for (int poll = 0; poll < bound; ++poll) {
    platform.ProcessMessages();
    platform.Pause(ms);
    if (platform.ActivateWindowByTitle(title, accept)) return true;
  }
  return false;
}

// Hands the file to the shell, taking note first of the windows that match
// its title already and so cannot be the viewer it is about to open.
void Open(ResavePlatform& platform, const std::u16string& path, const std::u16string& title,
          Bystanders& bystanders) {
  bystanders.NoteMatching(platform.Windows(), title.c_str());
  platform.OpenFile(path);
}

// The taskbar button follows every write of the position.
void ShowPosition(ProgressView& view, int position) {
  view.SetPosition(position);
  view.SetTaskbarValue(view.Position(), view.Max());
}

}  // namespace

void ResaveFile(ResavePlatform& platform, const std::u16string& path) {
  const std::u16string title = ViewerTitleOf(path);
  Bystanders bystanders;
  const WindowFilter any_viewer = ViewerWindowFilter(platform.Windows());
  const WindowFilter this_viewer = bystanders.ViewerWindowFilter(platform.Windows());
  std::int32_t settle_ms = 0;
  for (const Step& step : kPerFileSequence) {
    switch (step.kind) {
      case Step::Open:
        Open(platform, path, title, bystanders);
        settle_ms = SettleTimeMs(platform.FileSize(path));
        break;
      case Step::AwaitViewer:
        if (!Await(platform, title.c_str(), this_viewer, step.ms, step.bound)) {
          Open(platform, path, title, bystanders);
          platform.Pause(2000);
        }
        break;
      case Step::Pause:
        platform.Pause(step.ms);
        break;
      case Step::Keys:
        SendKeysToViewer(platform, step.text);
        break;
      case Step::AwaitDialog:
        Await(platform, step.text, any_viewer, step.ms, step.bound);
        break;
      case Step::PauseToSettle:
        platform.Pause(settle_ms);
        break;
      case Step::CloseViewer:
        for (int round = 0;
             platform.ActivateWindowByTitle(title.c_str(), this_viewer) && round < step.bound;
             ++round) {
          platform.ProcessMessages();
          SendKeysToViewer(platform, step.text);
          platform.Pause(step.ms);
        }
        break;
    }
  }
}

void RunResave(ResavePlatform& platform, ProgressView& view, bool& cancel_requested) {
  const std::u16string folder = platform.PickFolder();
  if (!platform.IsDirectory(folder)) return;
  const std::vector<std::u16string> files = platform.ListTree(folder);
  cancel_requested = false;
  RunSpan span(platform, view);
  ResaveCheck check;
  if (!files.empty()) {
    span.Working();
    view.SetStatusText(u"Working ...");
    view.SetTaskbarState(TaskbarState::Normal);
    view.SetMax(static_cast<int>(files.size()));
    ShowPosition(view, 0);
    for (const std::u16string& file : files) {
      if (cancel_requested) break;
      check.NoteBeforeOpen(platform, file);
      ResaveFile(platform, file);
      ShowPosition(view, view.Position() + 1);
    }
  }
  view.SetStatusText(u"Done!");
  // Nothing of the viewer's work is seen but its windows: a file it did not
  // write would otherwise end in "Done!" like all the others.
  const std::vector<std::u16string> unchanged = check.NotResaved(platform);
  view.SetTaskbarState(unchanged.empty() ? TaskbarState::None : TaskbarState::Error);
  // Before the warning, which may wait for the user for hours.
  span.End();
  if (!unchanged.empty()) {
    view.ShowWarning(NotResavedMessage(check.Opened(), unchanged));
    view.SetTaskbarState(TaskbarState::None);
  }
}

void RequestCancel(ProgressView& view, bool& cancel_requested) {
  view.SetStatusText(u"Canceling ...");
  cancel_requested = true;
}

}  // namespace pagelift

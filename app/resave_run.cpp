// The re-save run: its per-file sequence of keys and waits, and the run over a tree.
#include "app/resave_run.h"

#include "app/file_names.h"
#include "app/resave_check.h"
#include "app/run_span.h"
#include "app/viewer_windows.h"
#include "listing/tree_listing.h"

namespace pagelift {
namespace {

// One step of the per-file sequence.
struct Step {
  enum Kind {
    Open,           // the shell opens the file
    AwaitViewer,    // poll for the viewer's window; open again if it never came
    Pause,          // ms
    Keys,           // keys
    CloseKeys,      // the keys that close the file in its viewer
    AwaitDialog,    // poll for `title`, `ms` apart, at most `bound` times
    PauseToSettle,  // the file's settle time
    CloseViewer,    // the close keys every `ms` until the window is gone, at most `bound` times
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
    {Step::CloseKeys},
    {Step::Pause, nullptr, 1000},
    {Step::CloseViewer, nullptr, 4000, 51},
};

// Keys go only into the viewer's windows; whatever else is in front (a
// program the user works in, our own window, the taskbar) gives way to the
// viewer first, and when it does not, the keys are withheld.
void SendKeysToViewer(ResavePlatform& platform, ViewerWindows& viewer, const char16_t* keys) {
  if (viewer.ReadyForKeys()) platform.SendKeys(keys);
}

// { pump; pause; poll } until a poll finds the window, at most `bound` polls:
// the window found, or None.
WindowHandle Await(ResavePlatform& platform, const char16_t* title, const WindowFilter& accept,
                   std::int32_t ms, int bound) {
  for (int poll = 0; poll < bound; ++poll) {
    platform.ProcessMessages();
    platform.Pause(ms);
    WindowHandle found = WindowHandle::None;
    if (platform.ActivateWindowByTitle(title, accept, &found)) return found;
  }
  return WindowHandle::None;
}

// Hands the file to the shell, taking note first of the windows there are
// and of those that match its title already: neither kind is the viewer it
// is about to open.
void Open(ResavePlatform& platform, const std::u16string& path, const std::u16string& title,
          ViewerWindows& viewer) {
  viewer.NoteBeforeOpen(title.c_str());
  platform.OpenFile(path);
}

// The taskbar button follows every write of the position.
void ShowPosition(ProgressView& view, int position) {
  view.SetPosition(position);
  view.SetTaskbarValue(view.Position(), view.Max());
}

}  // namespace

void ResaveFile(ResavePlatform& platform, const std::u16string& path, std::int64_t size) {
  const std::u16string title = ViewerTitleOf(path);
  ViewerWindows viewer(platform.Windows());
  const std::int32_t settle_ms = SettleTimeMs(size);
  for (const Step& step : kPerFileSequence) {
    switch (step.kind) {
      case Step::Open:
        Open(platform, path, title, viewer);
        break;
      case Step::AwaitViewer: {
        const WindowHandle found =
            Await(platform, title.c_str(), viewer.WindowWaitFilter(), step.ms, step.bound);
        if (found != WindowHandle::None) {
          viewer.TakeViewer(found);
        } else {
          // No viewer: no key of this file goes out, and the end names it.
          Open(platform, path, title, viewer);
          platform.Pause(2000);
        }
        break;
      }
      case Step::Pause:
        platform.Pause(step.ms);
        break;
      case Step::Keys:
        SendKeysToViewer(platform, viewer, step.text);
        break;
      case Step::CloseKeys:
        SendKeysToViewer(platform, viewer, viewer.CloseKeys());
        break;
      case Step::AwaitDialog:
        viewer.TakeDialog(Await(platform, step.text, viewer.DialogFilter(), step.ms, step.bound));
        break;
      case Step::PauseToSettle:
        platform.Pause(settle_ms);
        break;
      case Step::CloseViewer: {
        const WindowFilter this_viewer = viewer.CloseLoopFilter();
        for (int round = 0; platform.ActivateWindowByTitle(title.c_str(), this_viewer, nullptr) &&
                            round < step.bound;
             ++round) {
          platform.ProcessMessages();
          SendKeysToViewer(platform, viewer, viewer.CloseKeys());
          platform.Pause(step.ms);
        }
        break;
      }
    }
  }
}

void RunResave(ResavePlatform& platform, ProgressView& view, bool& cancel_requested) {
  const std::u16string folder = platform.PickFolder();
  DirectorySource& directories = platform.Directories();
  if (!directories.IsDirectory(folder)) return;
  const std::vector<std::u16string> files = ListPdfFiles(directories, folder);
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
      const std::optional<FileStamp> before = check.NoteBeforeOpen(platform, file);
      ResaveFile(platform, file, before ? before->size : -1);
      ShowPosition(view, view.Position() + 1);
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
  // A person who closed the main window during the run is not kept from
  // its end by figures, only by files that were not re-saved.
  if (tally.opened > 0 && (warning || !view.Closing())) {
    view.ShowRunSummary(RunSummaryMessage(tally, view.DecimalPoint()), warning);
    if (warning) view.SetTaskbarState(TaskbarState::None);
  }
}

void RequestCancel(ProgressView& view, bool& cancel_requested) {
  view.SetStatusText(u"Canceling ...");
  cancel_requested = true;
}

}  // namespace pagelift

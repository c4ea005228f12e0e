// The re-save run over a tree: the listing, the question before the start,
// each file's turn in order, and the end with its summary; the Cancel and
// close requests.
#include "run/resave_run.h"

#include <utility>

#include "listing/tree_listing.h"
#include "run/file_names.h"
#include "run/pace_estimate.h"
#include "run/persons_pause.h"
#include "run/resave_check.h"
#include "run/run_question.h"
#include "run/run_span.h"

namespace pagelift {
namespace {

// So many files in a row without a viewer end the run.
constexpr int kFilesWithoutViewerToStop = 3;

// At the end of a run the main window comes forward with its box, in a
// pause of the person's typing like the run's keys; until then its taskbar
// button flashes, and a person who brings it forward themselves is not
// waited for.
void ComeForward(ResavePlatform& platform, ProgressView& view) {
  while (!view.MainWindowInFront() && !Quiet(platform.Persons())) {
    platform.ProcessMessages();
    platform.Pause(kLookAgainMs);
  }
  if (!view.MainWindowInFront()) view.BringMainWindowToFront();
}

// The taskbar button follows every write of the position.
void ShowPosition(ProgressView& view, int position) {
  view.SetPosition(position);
  view.SetTaskbarValue(view.Position(), view.Max());
}

// The tree's PDF files, listed while the window answers, its status saying
// how many were found so far; the time they take at the fixed pace is
// added to `prescribed_ms`, and at the viewer's as `seen` expects to
// `viewers_ms`. A cancel ends the listing (nothing, and the
// status as it was); one from before the run does not count. A listing error
// passes out with the status and the cancel as they were.
std::optional<std::vector<std::u16string>> ListTree(
    ResavePlatform& platform, ProgressView& view, bool& cancel_requested,
    const std::u16string& folder, const std::u16string& status_before, std::int64_t& prescribed_ms,
    const ViewersPace& seen, std::int64_t& viewers_ms) {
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
            viewers_ms += seen.FileMs(stamp ? stamp->size : -1);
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

// The files in turn, each noted in `check` as its turn ends; the run's
// times at the viewer's pace teach `seen`.
void ResaveEach(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
                const std::vector<std::u16string>& files, RunPace pace, ViewersPace& seen,
                ResaveCheck& check) {
  int without_viewer = 0;
  for (const std::u16string& file : files) {
    if (cancel_requested) break;
    const std::optional<FileStamp> before = check.NoteBeforeOpen(platform, file);
    const std::int64_t opened_at = platform.NowMs();
    FileTurnEnd end = ResaveFile(platform, view, cancel_requested, file, before, pace);
    if (pace == RunPace::Viewers && end.viewer_found) {
      seen.Note(before ? before->size : -1, platform.NowMs() - opened_at);
    }
    ShowPosition(view, view.Position() + 1);
    if (end.second_turn) check.NoteSecondTurn();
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

}  // namespace

std::int64_t PrescribedMs(std::int64_t size) {
  return kPrescribedMsPerFile + SettleTimeMs(size) - kShortestSettleMs;
}

void RunResave(ResavePlatform& platform, ProgressView& view, bool& cancel_requested,
               const std::optional<std::u16string>& given_folder, ViewersPace* seen_before) {
  RunSpan span(platform, view);
  // A folder handed in from outside gets the listing's own messages when it
  // is none; a picker's choice that is none means the picker was cancelled.
  const std::u16string folder = given_folder ? *given_folder : view.PickFolder();
  if (!given_folder && !platform.Directories().IsDirectory(folder)) return;
  // A run that starts nothing leaves the status as it found it.
  const std::u16string status_before = view.StatusText();
  std::int64_t prescribed_ms = 0;
  std::int64_t viewers_ms = 0;
  ViewersPace seen_here;
  ViewersPace& seen = seen_before ? *seen_before : seen_here;
  span.Listing();
  const std::optional<std::vector<std::u16string>> listed = ListTree(
      platform, view, cancel_requested, folder, status_before, prescribed_ms, seen, viewers_ms);
  span.Listed();
  // Cancelled or closed while the tree was listed: nothing is asked, nothing
  // started.
  if (!listed || view.Closing()) return;
  const std::vector<std::u16string>& files = *listed;
  std::optional<RunPace> pace;
  if (!files.empty() &&
      !(pace = view.AskToStart(OfferRun(files.size(), folder, viewers_ms, prescribed_ms,
                                        view.ThousandsSeparator())))) {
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
    ResaveEach(platform, view, cancel_requested, files, *pace, seen, check);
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
    ComeForward(platform, view);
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

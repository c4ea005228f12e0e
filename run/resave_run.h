// The re-save run behind the Go and Cancel buttons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/file_stamp.h"
#include "run/pace_estimate.h"
#include "run/progress_view.h"
#include "run/resave_platform.h"
#include "run/turn_pace.h"

namespace pagelift {

// What the pauses of one file add up to when every window comes at its
// first poll and the viewer's window is gone at the close loop's first.
inline constexpr std::int32_t kPrescribedMsPerFile = 10100;

// How long a file of `size` bytes takes at the run's pauses, its settle
// time included, with every window coming at once.
std::int64_t PrescribedMs(std::int64_t size);

// The whole run behind the Go button: pick a folder (or take the one
// given: the command line's, or one dropped on the window), list its PDF
// files (a cancel meanwhile ends the run there, with nothing opened), ask
// before the first, and have the viewer re-save each one, until the list
// ends, a cancel was requested or three files in a row found no viewer; then
// say what it did and warn of every file it opened that was not written.
// Errors of the listing pass out; nothing else does. The taskbar button
// shows the progress while it works and the error state while the warning is
// up; the run keeps the system awake while it works and flashes the taskbar
// button at its end when the main window is not in front, then brings the
// window forward in a pause of the person's typing.
// `seen`, when given, is what earlier runs saw of the viewer at its own
// pace, for the question's time; this run adds what it sees.
void RunResave(ResavePlatform& platform, ProgressView& view, bool& cancel_requested,
               const std::optional<std::u16string>& folder = std::nullopt,
               ViewersPace* seen = nullptr);

// What one file's turn leaves: whether a viewer was found, and when none
// was, the titles of the windows that came up instead and of those the
// turn asked to close that did not; and the title of a viewer it left open
// with its question before closing.
struct FileTurnEnd {
  bool viewer_found = false;
  std::vector<std::u16string> came_up;
  std::vector<std::u16string> left_open;
  std::u16string left_with_question;
  // The shell could not open the file: how the end names it, with why.
  std::optional<std::u16string> not_opened;
  // The viewer's pace left the file not re-saved, and it had a second turn
  // at the fixed pace, whose end this is.
  bool second_turn = false;
};

// Takes one file through the viewer: open, wait for its window, Save As,
// confirm the overwrite, let it save (for as long as its size `before` its
// open asks; nothing when it could not be read), close it. Each key
// sequence waits for a pause in everybody else's typing; a cancel during
// such a wait gives the file up, at whichever step, and asks its viewer's
// dialogs and then its window to close. Keys meant for a dialog that did not
// come are not sent; a Save As that did not come is asked for once more. The
// overwrite question is answered yes, and a question before closing no once
// the file is re-saved. A file the shell could not open gets nothing more.
//
// At the viewer's pace each pause ends once what it stands for is seen, at
// the latest where the fixed pause ends. A file that the viewer showed, and
// that is not re-saved at the end of its turn, has its viewer closed and a
// second turn at once at the fixed pace: nothing is lost to speed. A file
// given up, left with its question, or cancelled gets none.
FileTurnEnd ResaveFile(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
                       const std::u16string& path, const std::optional<FileStamp>& before,
                       RunPace pace = RunPace::Fixed);

// What the Cancel button does: the run stops before its next file.
void RequestCancel(ProgressView& view, bool& cancel_requested);

// What closing the main window during a run does: the run stops as for a
// cancel, and the program ends after it.
void RequestClose(ProgressView& view, bool& cancel_requested);

// What a folder handed in while a run goes on gets (a second start of the
// program, a drop): no second run; the status says that one is going,
// unless the run is being cancelled.
void TellARunIsGoing(ProgressView& view, bool cancel_requested);

// The status while the tree is listed: "Listing ...", then with the number
// of PDF files found so far, "Listing ... 1,248".
std::u16string ListingText(std::size_t found, char16_t thousands_separator);

}  // namespace pagelift

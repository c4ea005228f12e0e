// What became of a run's files: which the viewer wrote and what they weigh
// now, which it did not.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/resave_platform.h"
#include "run/run_summary.h"

namespace pagelift {

// Whether the viewer wrote a file: it can be read now, and its last-write
// time or size is not what it was before its open.
bool Resaved(const std::optional<FileStamp>& before, const std::optional<FileStamp>& now);

// The files a run handed to the viewer, each with what it was before.
class ResaveCheck {
 public:
  // Notes the file as it is before its open, and gives that; a file that
  // cannot be read then has nothing to compare with and counts as not
  // re-saved.
  std::optional<FileStamp> NoteBeforeOpen(ResavePlatform& platform, const std::u16string& path);
  // The shell could not open the file noted last: the end names it with why.
  void NoteNotOpened(std::u16string line) { files_.back().not_opened = std::move(line); }
  // The noted files as they are now, of the `listed` the run had: those
  // written since, with their sizes then and now, and those that are the
  // same as before or cannot be read now, in the order they were opened.
  RunTally Tally(ResavePlatform& platform, std::size_t listed) const;

  // What files without a viewer brought up: the titles of the windows that
  // came up instead (those of the files since the last viewer found), and
  // of those that would not close; and a stop for want of a viewer.
  void NoteCameUp(std::u16string title);
  void ForgetWhatCameUp() { came_up_.clear(); }
  void NoteLeftOpen(std::vector<std::u16string> titles);
  // A viewer left open with its question before closing, which the run
  // cancelled: the file was not re-saved, and the viewer may hold changes.
  void NoteLeftWithQuestion(std::u16string title);
  void NoteStoppedWithoutViewer(int files) { stopped_without_viewer_ = files; }
  // The file noted last had a second turn at the fixed pace.
  void NoteSecondTurn() { ++second_turns_; }

 private:
  struct Noted {
    std::u16string path;
    std::optional<FileStamp> before;
    std::optional<std::u16string> not_opened;  // how the end names it
  };
  std::vector<Noted> files_;
  std::vector<std::u16string> came_up_;
  std::vector<std::u16string> left_open_;
  std::vector<std::u16string> left_with_question_;
  int stopped_without_viewer_ = 0;
  std::size_t second_turns_ = 0;
};

}  // namespace pagelift

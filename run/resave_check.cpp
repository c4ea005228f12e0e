// What became of a run's files.
#include "run/resave_check.h"

#include <algorithm>

namespace pagelift {
namespace {

// Window titles named: enough to recognise the program that answered.
constexpr std::size_t kTitlesShown = 5;

}  // namespace

bool Resaved(const std::optional<FileStamp>& before, const std::optional<FileStamp>& now) {
  return before && now && *now != *before;
}

std::optional<FileStamp> ResaveCheck::NoteBeforeOpen(ResavePlatform& platform,
                                                     const std::u16string& path) {
  files_.push_back({path, platform.ReadFileStamp(path), std::nullopt});
  return files_.back().before;
}

void ResaveCheck::NoteCameUp(std::u16string title) {
  // Once five distinct titles are held, a further one is dropped; repeats take no place.
  if (came_up_.size() < kTitlesShown &&
      std::find(came_up_.begin(), came_up_.end(), title) == came_up_.end()) {
    came_up_.push_back(std::move(title));
  }
}

void ResaveCheck::NoteLeftOpen(std::vector<std::u16string> titles) {
  // Unlike the titles that came up, these are neither capped nor checked for repeats.
  for (std::u16string& title : titles) left_open_.push_back(std::move(title));
}

void ResaveCheck::NoteLeftWithQuestion(std::u16string title) {
  left_with_question_.push_back(std::move(title));
}

RunTally ResaveCheck::Tally(ResavePlatform& platform, std::size_t listed) const {
  RunTally tally;
  tally.listed = listed;
  tally.stopped_without_viewer = stopped_without_viewer_;
  if (stopped_without_viewer_ > 0) tally.came_up = came_up_;
  tally.left_open = left_open_;
  tally.left_with_question = left_with_question_;
  tally.second_turns = second_turns_;
  tally.opened = files_.size();
  for (const Noted& file : files_) {
    if (file.not_opened) {
      tally.not_resaved.push_back(*file.not_opened);
      continue;
    }
    const std::optional<FileStamp> now = platform.ReadFileStamp(file.path);
    if (!Resaved(file.before, now)) {
      tally.not_resaved.push_back(file.path);
      continue;
    }
    ++tally.resaved;
    tally.size_before += file.before->size;
    tally.size_now += now->size;
  }
  return tally;
}

}  // namespace pagelift

// How long files take at the viewer's pace: a first guess from their sizes,
// made good by what runs have seen of this viewer.
#pragma once

#include <cstdint>

namespace pagelift {

// The first guess, before any file was seen: every wait ends as soon as it
// may (the window and each dialog a little after they come up), a viewer
// that takes a moment to start, and one that writes about 10 MB a second.
inline constexpr std::int64_t kFirstGuessMsPerFile = 2000;
inline constexpr std::int64_t kFirstGuessBytesPerMs = 10'000;

// What the runs of this program have seen of the viewer at its own pace.
// Kept for as long as the program runs, so that a second run's question
// knows better than the first's.
class ViewersPace {
 public:
  // About how long a file of `size` bytes (-1: unreadable) takes: the first
  // guess, scaled by how the files seen so far compared with theirs.
  std::int64_t FileMs(std::int64_t size) const;
  // A file of `size` bytes took `ms` from its open to its viewer gone.
  void Note(std::int64_t size, std::int64_t ms);

 private:
  // The time the files seen took, and the time the first guess gave them.
  std::int64_t seen_ms_ = 0;
  std::int64_t guessed_ms_ = 0;
};

// The first guess for a file of `size` bytes.
std::int64_t FirstGuessMs(std::int64_t size);

}  // namespace pagelift

// The time a file takes at the viewer's pace, guessed and then learned.
#include "run/pace_estimate.h"

#include <cmath>

namespace pagelift {

std::int64_t FirstGuessMs(std::int64_t size) {
  const std::int64_t bytes = size > 0 ? size : 0;
  return kFirstGuessMsPerFile + bytes / kFirstGuessBytesPerMs +
         (bytes % kFirstGuessBytesPerMs != 0 ? 1 : 0);
}

std::int64_t ViewersPace::FileMs(std::int64_t size) const {
  const std::int64_t guess = FirstGuessMs(size);
  if (guessed_ms_ == 0) return guess;
  // In floating point: a long run's sums times a big file's guess would
  // overflow whole numbers.
  return std::llround(static_cast<double>(guess) * static_cast<double>(seen_ms_) /
                      static_cast<double>(guessed_ms_));
}

void ViewersPace::Note(std::int64_t size, std::int64_t ms) {
  seen_ms_ += ms > 0 ? ms : 0;
  guessed_ms_ += FirstGuessMs(size);
}

}  // namespace pagelift

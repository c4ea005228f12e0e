// What the pauses of a file's turn stand for, and how often the viewer's
// pace looks for it.
#pragma once

#include <cstdint>

#include "run/run_pace.h"

namespace pagelift {

// What a pause of the turn stands for, which the viewer's pace looks for.
enum class PauseSign : std::uint8_t {
  None,          // nothing to see: the pause lasts at both paces
  ReadyForKeys,  // the window the next keys go to came up a moment ago and has gone idle
  KeysRead,      // the dialog took the keys before (its focus moved)
  DialogGone,    // the dialog the keys answered has gone
  Saved,         // the file is written anew, and its writer has closed it
  WindowGone,    // the viewer's window has gone
};

// At the viewer's pace the waits and pauses look this often.
inline constexpr std::int32_t kViewersLookMs = 100;
// A window or dialog that came up gets its first key no sooner than this:
// some take keys only once they have drawn themselves, after their thread
// first goes idle.
inline constexpr std::int32_t kShortestBeforeFirstKeysMs = 200;

// A bounded wait's looks: how far apart, and how many at most.
struct Looks {
  std::int32_t ms = 0;
  int bound = 0;
};

// The looks of a wait whose fixed pace looks `bound` times, `ms` apart: at
// the viewer's pace every kViewersLookMs, within the same time.
constexpr Looks LooksAt(RunPace pace, std::int32_t ms, int bound) {
  if (pace == RunPace::Fixed || ms <= kViewersLookMs) return {ms, bound};
  const std::int64_t span = std::int64_t{ms} * bound;
  return {kViewersLookMs, static_cast<int>((span + kViewersLookMs - 1) / kViewersLookMs)};
}

}  // namespace pagelift

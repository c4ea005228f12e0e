// The person's pause: when nobody else types or clicks, so that the run's
// keys may go; and how often the run looks again while it waits.
#pragma once

#include <cstdint>

#include "watch/keyboard_watch.h"

namespace pagelift {

// Before each key sequence nobody else may have typed or clicked for this
// long, and no mouse button may be down: the keys go in a person's pause,
// never into the middle of their word or drag. How often the run looks again
// meanwhile, handling the window's messages each time.
inline constexpr std::int32_t kQuietBeforeKeysMs = 1500;
inline constexpr std::int32_t kLookAgainMs = 100;

// Whether the person is in such a pause now.
bool Quiet(KeyboardWatch& persons);

// Somebody else typed or clicked this recently: a person at work, whose
// words come seconds apart.
inline constexpr std::int32_t kAtWorkWithinMs = 10000;

// Whether a person is at work now: they typed or clicked within
// kAtWorkWithinMs, hold a mouse button, or have keys waiting for their
// window. Each take of the front interrupts them, and a dialog that came up
// by itself has them click back into their window, which starts their pause
// anew.
bool AtWork(KeyboardWatch& persons);

}  // namespace pagelift

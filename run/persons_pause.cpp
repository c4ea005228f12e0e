// The person's pause: the turn's waits for one before its keys, and its
// fixed pauses, during which the person's window gets the front back when
// their keys begin to wait.
#include "run/persons_pause.h"

#include <algorithm>

#include "run/file_turn.h"

namespace pagelift {
namespace {

// While the viewer keeps the front for the keys that follow, the person's
// keys wait for their window at most this long.
constexpr std::int32_t kLongestHoldMs = 3000;

}  // namespace

bool Quiet(KeyboardWatch& persons) {
  return persons.MsSinceOthersInput() >= kQuietBeforeKeysMs && !persons.MouseButtonHeld();
}

bool AtWork(KeyboardWatch& persons) {
  return persons.MsSinceOthersInput() < kAtWorkWithinMs || persons.MouseButtonHeld() ||
         persons.HoldsOthersKeys();
}

// A pause of the sequence; when the person's keys begin to wait meanwhile,
// their window gets the front back for them: at once, or, while the viewer
// keeps the front for the keys that follow, once they have waited so long.
void FileTurn::Wait(std::int32_t ms) {
  KeyboardWatch& persons = platform_.Persons();
  for (std::int32_t left = ms; left > 0;) {
    const bool held = persons.HoldsOthersKeys();
    std::int32_t slice = left;
    if (!held) {
      held_for_ms_ = 0;
    } else if (!keeping_front_ || held_for_ms_ >= kLongestHoldMs) {
      GiveFrontBack();
    } else {
      slice = std::min(left, kLongestHoldMs - held_for_ms_);
    }
    const std::int32_t waited = slice - platform_.Pause(slice);
    if (held) held_for_ms_ += waited;
    left -= waited;
    waited_ms_ += waited;
  }
}

// Waits, handling messages, until nobody else has typed or clicked for a
// while and no mouse button is down. Meanwhile the person's window has the
// front. False when a cancel came while somebody kept at it: the file is
// given up rather than typed into.
bool FileTurn::WaitForAPause() {
  KeyboardWatch& persons = platform_.Persons();
  bool waited = false;
  for (;;) {
    const std::int64_t quiet_ms = persons.MsSinceOthersInput();
    const bool button_down = persons.MouseButtonHeld();
    if (quiet_ms >= kQuietBeforeKeysMs && !button_down) break;
    if (cancel_requested_) return false;
    if (!waited) {
      view_.SetStatusText(u"Waiting ...");
      view_.SetTaskbarState(TaskbarState::Paused);
      waited = true;
    }
    GiveFrontBack();
    platform_.ProcessMessages();
    platform_.Pause(button_down ? kLookAgainMs
                                : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                      kQuietBeforeKeysMs - quiet_ms, 1, kLookAgainMs)));
  }
  if (waited) {
    view_.SetTaskbarState(TaskbarState::Normal);
    if (!cancel_requested_) view_.SetStatusText(u"Working ...");
  }
  return true;
}

}  // namespace pagelift

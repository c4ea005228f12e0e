// Handling the waiting window messages from inside a handler, keeping a quit request.
#pragma once

#include <functional>

namespace pagelift {

// Handles every window message waiting for this thread, then returns. A quit
// request met on the way is not lost: it is kept for the message loop, which
// ends once the handler that pumped has returned (see QuitRequested).
void ProcessMessages();

// For long work on the window's own thread, called often: handles the
// waiting messages when it last did so more than a moment ago, so that the
// window answers all through the work at the cost of a clock reading.
// `before`, when given, runs each time first (to show the work's progress).
void KeepAnswering(const std::function<void()>& before = nullptr);

// Waits until `done` holds, looking every `look_every_ms` and whenever
// `wake` (an event, or null) is set, for at most `longest_ms` by the clock,
// handling meanwhile only what other threads send to this thread's windows:
// the window keeps answering, and no click is handled in the middle of the
// caller's work. Whether `done` held.
bool WaitAnsweringSent(unsigned longest_ms, unsigned look_every_ms,
                       const std::function<bool()>& done, void* wake = nullptr);

// Whether a quit request was taken off the queue by ProcessMessages, and the
// exit code it carried.
bool QuitRequested();
int QuitExitCode();

}  // namespace pagelift

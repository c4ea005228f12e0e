// A run from the Go click to its end, as the system and a user elsewhere see it.
#pragma once

#include "run/progress_view.h"
#include "run/resave_platform.h"

namespace pagelift {

// Lives from the Go click until the run is over. While it lives, Go is
// disabled: one run at a time. While the tree is listed, and from Working()
// on, Cancel is enabled; from Working() on it keeps the system awake and
// watches everybody else's keyboard and mouse; the end of a run that got a
// listing flashes the taskbar button when the main window is not in front.
// Leaving by an exception ends it as well, with the taskbar's progress
// cleared, so that nothing of a run outlasts it.
class RunSpan {
 public:
  RunSpan(ResavePlatform& platform, ProgressView& view);
  ~RunSpan();
  RunSpan(const RunSpan&) = delete;
  RunSpan& operator=(const RunSpan&) = delete;

  // The tree is listed, which Cancel ends; then the run asks before its
  // first file.
  void Listing();
  void Listed();
  // The run starts on its files, the long part.
  void Working();
  // The run is over; its box may still be shown after this, and the watch
  // goes on until StopWatching(), so that the window can come forward in a
  // pause of the person's typing.
  void End();
  void StopWatching();

 private:
  ResavePlatform& platform_;
  ProgressView& view_;
  bool working_ = false;
  bool watching_ = false;
  bool ended_ = false;
};

}  // namespace pagelift

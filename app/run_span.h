// A run from its listing to its end, as the system and a user elsewhere see it.
#pragma once

#include "app/progress_view.h"
#include "app/resave_platform.h"

namespace pagelift {

// Lives from the moment a run has its listing until the run is over. Runs
// nest (a Go click during a run's pump starts one inside it, on the same
// thread), and the system's side belongs to the outermost alone: it keeps
// the system awake and watches everybody else's keyboard and mouse from
// Working() to its end, and its end flashes the
// taskbar button when the main window is not in front. Leaving by an
// exception ends it as well, with the taskbar's progress cleared, so that
// nothing of a run outlasts it.
class RunSpan {
 public:
  RunSpan(ResavePlatform& platform, ProgressView& view);
  ~RunSpan();
  RunSpan(const RunSpan&) = delete;
  RunSpan& operator=(const RunSpan&) = delete;

  // The run starts on its files, the long part.
  void Working();
  // The run is over; a warning it has may still be shown after this.
  void End();

 private:
  ResavePlatform& platform_;
  ProgressView& view_;
  bool outermost_;
  bool awake_ = false;
  bool ended_ = false;
};

}  // namespace pagelift

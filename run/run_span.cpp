// A run from the Go click to its end, as the system and a user elsewhere see it.
#include "run/run_span.h"

namespace pagelift {

RunSpan::RunSpan(ResavePlatform& platform, ProgressView& view) : platform_(platform), view_(view) {
  view_.SetRunState(RunState::Preparing);
}

RunSpan::~RunSpan() {
  if (working_ && !ended_) {
    // An exception on its way out: the run stops working here.
    view_.SetTaskbarState(TaskbarState::None);
    End();
  }
  StopWatching();
  if (!ended_) view_.SetRunState(RunState::Idle);
}

void RunSpan::Listing() {
  view_.SetRunState(RunState::Listing);
}

void RunSpan::Listed() {
  view_.SetRunState(RunState::Preparing);
}

void RunSpan::Working() {
  if (working_) return;
  working_ = true;
  view_.SetRunState(RunState::Working);
  view_.KeepSystemAwake(true);
  platform_.Persons().Watch(true);
  watching_ = true;
}

void RunSpan::End() {
  if (ended_) return;
  ended_ = true;
  if (working_) view_.KeepSystemAwake(false);
  view_.SetRunState(RunState::Idle);
  if (!view_.MainWindowInFront()) view_.FlashMainWindow();
}

void RunSpan::StopWatching() {
  if (!watching_) return;
  watching_ = false;
  platform_.Persons().Watch(false);
}

}  // namespace pagelift

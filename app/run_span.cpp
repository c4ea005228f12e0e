// A run from its listing to its end, as the system and a user elsewhere see it.
#include "app/run_span.h"

namespace pagelift {
namespace {

// The spans open on the GUI thread, the innermost last.
int open_spans = 0;

}  // namespace

RunSpan::RunSpan(ResavePlatform& platform, ProgressView& view)
    : platform_(platform), view_(view), outermost_(open_spans == 0) {
  ++open_spans;
}

RunSpan::~RunSpan() {
  if (ended_) return;
  // An exception on its way out: the run stops working here.
  view_.SetTaskbarState(TaskbarState::None);
  End();
}

void RunSpan::Working() {
  if (!outermost_ || awake_) return;
  platform_.KeepSystemAwake(true);
  platform_.Persons().Watch(true);
  awake_ = true;
}

void RunSpan::End() {
  if (ended_) return;
  ended_ = true;
  --open_spans;
  if (awake_) {
    platform_.Persons().Watch(false);
    platform_.KeepSystemAwake(false);
  }
  awake_ = false;
  if (outermost_ && !platform_.MainWindowInFront()) platform_.FlashMainWindow();
}

}  // namespace pagelift

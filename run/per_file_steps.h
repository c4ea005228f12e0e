// The per-file step table: the keys, pauses and bounded waits that take one
// file through its viewer, in their order.
#pragma once

#include <cstdint>

#include "run/file_names.h"
#include "run/resave_run.h"
#include "run/turn_pace.h"

namespace pagelift {

// One step of the per-file sequence.
struct Step {
  enum Kind : std::uint8_t {
    Open,           // the shell opens the file
    AwaitViewer,    // poll for the viewer's window; open again if nothing came
    Pause,          // ms
    Keys,           // keys
    CloseKeys,      // the keys that close the file in its viewer
    AwaitDialog,    // poll for the dialog (`text`: its usual title), `ms` apart, at most `bound`
                    // times
    PauseToSettle,  // the file's settle time
    CloseViewer,    // the close keys every `ms` until the window is gone, at most `bound` times
    // The overwrite question's keys, answered by its meaning (`text`: the
    // keys): the Left that moves to its yes, the Enter that answers it, and
    // the last Enter, for the viewer's window once the dialogs are gone.
    TowardsYes,
    AnswerYes,
    LastEnter,
  } kind = Open;
  // Where the turn goes on when the dialog did not come, or the keys did
  // not go in whole: keys meant for a dialog go into that dialog or nowhere.
  enum Miss : std::uint8_t { GoOn, ToSettle, ToClose } miss = GoOn;
  // A dialog that did not come: its keys are sent once more, and waited for.
  bool send_again = false;
  // What shows that the viewer took the keys in: the dialog they ask for
  // came (`awaits`: its usual title), or the dialog they answer went. Keys
  // that show it went in, whatever the check of their delivery said.
  enum Effect : std::uint8_t { Unseen, DialogComes, DialogGoes } effect = Unseen;
  // Keys that the next keys follow within a few seconds: the viewer keeps
  // the front for those, which then wait for no pause of the person's, who
  // is not interrupted again (their keys wait meanwhile, for a while).
  bool keeps_front = false;
  // What a pause stands for: at the viewer's pace it ends once that is seen.
  PauseSign sign = PauseSign::None;
  // Keys that answer a dialog the system draws (the Save As's Enter, the
  // overwrite question's): while a person is at work, its button that means
  // yes is pressed in their place, with no front change and no wait for a
  // pause, and the keys that only lead up to it (the Left) or follow it
  // (the last Enter) are left out. Where that button cannot be read, or
  // nobody is at work, the keys go.
  bool pressable = false;
  std::int32_t ms = 0;
  int bound = 0;
  const char16_t* text = nullptr;
  const char16_t* awaits = nullptr;
};

// The pause between the viewer's window and its first keys.
inline constexpr std::int32_t kBeforeFirstKeysMs = 1500;

// The viewer is driven by fixed pauses, and bounded polls for the windows
// it is expected to show.
inline constexpr Step kPerFileSequence[] = {
    {.kind = Step::Open},
    {.kind = Step::AwaitViewer, .ms = 1000, .bound = 21},
    {.kind = Step::Pause, .sign = PauseSign::ReadyForKeys, .ms = kBeforeFirstKeysMs},
    {.kind = Step::Keys, .effect = Step::DialogComes, .text = u"^+S", .awaits = u"Save As"},
    {.kind = Step::AwaitDialog,
     .miss = Step::ToClose,
     .send_again = true,
     .ms = 1000,
     .bound = 5,
     .text = u"Save As"},
    {.kind = Step::Pause, .sign = PauseSign::ReadyForKeys, .ms = 1500},
    {.kind = Step::Keys,
     .miss = Step::ToSettle,
     .effect = Step::DialogComes,
     .keeps_front = true,
     .pressable = true,
     .text = u"~",
     .awaits = u"Confirm Save As"},
    {.kind = Step::AwaitDialog,
     .miss = Step::ToSettle,
     .ms = 600,
     .bound = 5,
     .text = u"Confirm Save As"},
    {.kind = Step::Pause, .sign = PauseSign::ReadyForKeys, .ms = 1000},
    {.kind = Step::TowardsYes, .miss = Step::ToSettle, .keeps_front = true, .text = u"{LEFT}"},
    {.kind = Step::Pause, .sign = PauseSign::KeysRead, .ms = 500},
    {.kind = Step::AnswerYes,
     .miss = Step::ToSettle,
     .effect = Step::DialogGoes,
     .keeps_front = true,
     .pressable = true,
     .text = u"~"},
    {.kind = Step::Pause, .sign = PauseSign::DialogGone, .ms = 500},
    {.kind = Step::LastEnter, .text = u"~"},
    {.kind = Step::PauseToSettle, .sign = PauseSign::Saved},
    {.kind = Step::CloseKeys},
    {.kind = Step::Pause, .sign = PauseSign::WindowGone, .ms = 1000},
    {.kind = Step::CloseViewer, .ms = 4000, .bound = 51},
};

static_assert(
    [] {
      std::int32_t sum = 0;
      for (const Step& step : kPerFileSequence) {
        // The pauses, the first poll's pause of each wait, the shortest
        // settle time.
        if (step.kind == Step::Pause || step.kind == Step::AwaitViewer ||
            step.kind == Step::AwaitDialog) {
          sum += step.ms;
        }
        if (step.kind == Step::PauseToSettle) sum += kShortestSettleMs;
      }
      return sum;
    }() == kPrescribedMsPerFile,
    "the per-file sequence's pauses add up to the prescribed time a file");

}  // namespace pagelift

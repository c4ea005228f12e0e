// The box that asks before a run and offers its two paces.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "run/run_pace.h"
#include "run/run_question.h"

namespace pagelift {

// The command ids of the two answers that start the run, as the box's
// buttons carry them; Cancel is IDCANCEL.
inline constexpr int kAtViewersPace = 101;
inline constexpr int kAtFixedPace = 102;

// Which box asks: the system's task dialog with command links where
// comctl32 has one, else (and where `OfferBox::OwnDialog` says so) a dialog of
// the program's own with the same text and the same three answers.
enum class OfferBox { Best, OwnDialog };

// Asks `offer` modally over `owner`, captioned `title`, Cancel the default
// (Enter and Esc both answer it): the pace chosen, none for Cancel.
std::optional<RunPace> AskRunOffer(HWND owner, const std::u16string& title, const RunOffer& offer,
                                   OfferBox box = OfferBox::Best);

}  // namespace pagelift

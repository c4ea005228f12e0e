// Which button of a viewer's question the run's keys are for, and whether
// Enter presses it now: the yes of an overwrite question, the no of a
// question before closing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "keys/desktop_windows.h"

namespace pagelift {

// What a button means to the run.
enum class Answer {
  // Go on: the overwrite question's Yes (IDYES; else the OK of a question
  // without a No; else, where no button has one of the system's ids, the
  // first of two).
  Yes,
  // Close without saving: a close question's No (IDNO; else, where no
  // button has one of the system's ids, the second of two or three).
  No,
};

// The dialog's shown push buttons, in the order of its controls.
std::vector<DialogButton> ButtonsOf(DesktopWindows& desktop, WindowHandle dialog);

// Where `answer` is among the buttons; nothing when no button means it.
std::optional<std::size_t> ButtonFor(const std::vector<DialogButton>& buttons, Answer answer);

// The id of the button that gives `answer` when it is one of the ids the
// system gives the buttons of its own boxes (IDOK, IDYES, IDNO and the
// like), by which a dialog the system draws is answered without keys;
// nothing otherwise.
std::optional<std::int32_t> SystemsButtonFor(DesktopWindows& desktop, WindowHandle dialog,
                                             Answer answer);

// The button Enter presses: the one with the focus, else the default one;
// nothing when neither can be told.
std::optional<std::size_t> ButtonEnterPresses(const std::vector<DialogButton>& buttons);

// Whether Enter in the dialog now gives `answer`; nothing when the run
// cannot tell (its buttons cannot be read, none means that answer, or
// neither focus nor default is on a button).
std::optional<bool> EnterAnswers(DesktopWindows& desktop, WindowHandle dialog, Answer answer);

}  // namespace pagelift

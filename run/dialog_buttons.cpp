// Which button of a viewer's question the run's keys are for.
#include "run/dialog_buttons.h"

#include <algorithm>
#include <cstdint>

namespace pagelift {
namespace {

// The ids the system gives the buttons of its own boxes (IDOK to
// IDCONTINUE); a dialog whose buttons have none of them is read by their
// places.
constexpr std::int32_t kIdOk = 1;
constexpr std::int32_t kIdYes = 6;
constexpr std::int32_t kIdNo = 7;
constexpr std::int32_t kLastSystemId = 11;

// More buttons than any question has; the rest are not read.
constexpr int kMostButtons = 16;

// When two buttons share an id, the first in the list wins.
std::optional<std::size_t> IndexOf(const std::vector<DialogButton>& buttons, std::int32_t id) {
  const auto found = std::find_if(buttons.begin(), buttons.end(),
                                  [id](const DialogButton& button) { return button.id == id; });
  if (found == buttons.end()) return std::nullopt;
  return static_cast<std::size_t>(found - buttons.begin());
}

// True for an empty list as well, so ButtonFor still has to check the size before it answers with
// a place.
bool NoneHasASystemId(const std::vector<DialogButton>& buttons) {
  return std::none_of(buttons.begin(), buttons.end(), [](const DialogButton& button) {
    return button.id >= kIdOk && button.id <= kLastSystemId;
  });
}

}  // namespace

std::vector<DialogButton> ButtonsOf(DesktopWindows& desktop, WindowHandle dialog) {
  std::vector<DialogButton> buttons(kMostButtons);
  const int count = dialog == WindowHandle::None
                        ? 0
                        : desktop.ReadDialogButtons(dialog, buttons.data(), kMostButtons);
  // A negative count becomes 0 and leaves an empty list, from which no answer can be found; the
  // unfilled rest of the buffer is dropped, so no blank entry passes for a button.
  buttons.resize(static_cast<std::size_t>(std::clamp(count, 0, kMostButtons)));
  return buttons;
}

std::optional<std::size_t> ButtonFor(const std::vector<DialogButton>& buttons, Answer answer) {
  const std::int32_t id = answer == Answer::Yes ? kIdYes : kIdNo;
  if (const std::optional<std::size_t> by_id = IndexOf(buttons, id)) return by_id;
  // An OK beside a No is not taken for a yes: ids 1 and 7 give nothing for Yes.
  if (answer == Answer::Yes && !IndexOf(buttons, kIdNo)) {
    if (const std::optional<std::size_t> ok = IndexOf(buttons, kIdOk)) return ok;
  }
  // A single system id rules out reading by place: ids 2 and 100 give nothing for either answer.
  if (!NoneHasASystemId(buttons)) return std::nullopt;
  if (answer == Answer::Yes && buttons.size() == 2) return 0;
  // With ids 100, 101 and 102, No is index 1, while Yes has no answer.
  if (answer == Answer::No && (buttons.size() == 2 || buttons.size() == 3)) return 1;
  return std::nullopt;
}

std::optional<std::int32_t> SystemsButtonFor(DesktopWindows& desktop, WindowHandle dialog,
                                             Answer answer) {
  const std::vector<DialogButton> buttons = ButtonsOf(desktop, dialog);
  const std::optional<std::size_t> wanted = ButtonFor(buttons, answer);
  // A button found by its place has an id outside 1 to 11, so it ends here.
  if (!wanted || buttons[*wanted].id < kIdOk || buttons[*wanted].id > kLastSystemId) {
    return std::nullopt;
  }
  return buttons[*wanted].id;
}

std::optional<std::size_t> ButtonEnterPresses(const std::vector<DialogButton>& buttons) {
  // The whole list is searched for the focus before any default counts: a default at 0 and the
  // focus at 1 give 1.
  for (const bool by_focus : {true, false}) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (by_focus ? buttons[i].focused : buttons[i].is_default) return i;
    }
  }
  return std::nullopt;
}

std::optional<bool> EnterAnswers(DesktopWindows& desktop, WindowHandle dialog, Answer answer) {
  const std::vector<DialogButton> buttons = ButtonsOf(desktop, dialog);
  const std::optional<std::size_t> wanted = ButtonFor(buttons, answer);
  const std::optional<std::size_t> pressed = ButtonEnterPresses(buttons);
  // Kept apart from false, since AnswerTheOverwrite sends both its keys when the answer is
  // unknown.
  if (!wanted || !pressed) return std::nullopt;
  // Both indexes come from the same reading of the dialog, so they can be compared.
  return *wanted == *pressed;
}

}  // namespace pagelift

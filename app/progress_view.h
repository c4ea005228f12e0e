// The main window as the re-save run shows its progress in it.
#pragma once

#include <string>

namespace pagelift {

// What the main window's taskbar button shows of the progress.
// Paused: the run waits for a pause in somebody's typing.
enum class TaskbarState { None, Normal, Paused, Error };

// The status text and the progress bar of the main window, and their copy on
// its taskbar button.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual void SetStatusText(const std::u16string& text) = 0;
  virtual int Max() const = 0;
  virtual void SetMax(int max) = 0;
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
  // The box at the end of a run that opened files: modal over the main
  // window, returning once it is dismissed, with the warning icon when
  // `warning` (some file was not re-saved), else the information one.
  virtual void ShowRunSummary(const std::u16string& text, bool warning) = 0;
  // The user's decimal point, for the sizes that box gives.
  virtual char16_t DecimalPoint() const = 0;
  // The main window was closed during the run, and goes once it is over.
  virtual bool Closing() const = 0;
  // The progress again on the taskbar button, where the system shows one;
  // nothing happens where it does not. Neither throws.
  virtual void SetTaskbarState(TaskbarState state) = 0;
  virtual void SetTaskbarValue(int position, int max) = 0;
};

}  // namespace pagelift

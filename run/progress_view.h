// The main window as the re-save run shows its progress in it.
#pragma once

#include <string>

namespace pagelift {

// What the main window's taskbar button shows of the progress.
// Paused: the run waits for a pause in somebody's typing.
enum class TaskbarState { None, Normal, Paused, Error };

// Where a run is: none; picking a folder, and asking before the first file;
// listing the folder's tree; working on its files.
enum class RunState { Idle, Preparing, Listing, Working };

// The status text and the progress bar of the main window, and their copy on
// its taskbar button; the boxes it shows for the run, and its own acts at
// the run's end.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual std::u16string StatusText() const = 0;
  virtual void SetStatusText(const std::u16string& text) = 0;
  virtual int Max() const = 0;
  virtual void SetMax(int max) = 0;
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
  // The box at the end of a run that opened files: modal over the main
  // window, returning once it is dismissed, with the warning icon when
  // `warning` (some file was not re-saved), else the information one.
  virtual void ShowRunSummary(const std::u16string& text, bool warning) = 0;
  // The user's decimal point and thousands separator, for the figures of
  // the boxes.
  virtual char16_t DecimalPoint() const = 0;
  virtual char16_t ThousandsSeparator() const = 0;
  // The main window was closed during the run, and goes once it is over.
  virtual bool Closing() const = 0;
  // One run at a time: Go is disabled from its click to the run's end, and
  // Cancel enabled only while the run lists the tree or works on its files.
  // Back to Idle, the focus is on Go, where the next step is.
  virtual void SetRunState(RunState state) = 0;
  // The question before the first file, OK and Cancel with Cancel the
  // default: true for OK.
  virtual bool AskToStart(const std::u16string& question) = 0;
  // A box that says something and waits for OK.
  virtual void Tell(const std::u16string& text) = 0;
  // The progress again on the taskbar button, where the system shows one;
  // nothing happens where it does not. Neither throws.
  virtual void SetTaskbarState(TaskbarState state) = 0;
  virtual void SetTaskbarValue(int position, int max) = 0;

  // For the user who leaves a long run alone; none of these throws. While
  // the system is kept awake, neither sleep nor a screen saver or the lock
  // screen comes, which would take the keyboard from the viewers.
  virtual void KeepSystemAwake(bool awake) = 0;
  virtual bool MainWindowInFront() = 0;
  // Brings the main window to the front, as a click on its taskbar button.
  virtual void BringMainWindowToFront() = 0;
  // Flashes the main window's taskbar button until the window comes to the
  // front; no sound, and the focus stays where it is.
  virtual void FlashMainWindow() = 0;
};

}  // namespace pagelift

// What the re-save run needs of the world: the seam, and the main window's view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keys/desktop_windows.h"
#include "keys/window_activation.h"

namespace pagelift {

// What tells whether a file was written since: its last-write time, in the
// file system's own units, and its size.
struct FileStamp {
  std::uint64_t last_write = 0;
  std::int64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Everything the re-save run does to the world outside the program.
class ResavePlatform {
 public:
  virtual ~ResavePlatform() = default;

  // The shell's folder picker, owned by the main window: the chosen folder's
  // path, empty when the user cancelled or chose no file-system folder.
  virtual std::u16string PickFolder() = 0;
  virtual bool IsDirectory(const std::u16string& path) = 0;
  // The PDF files of the tree, depth first; throws Error when the folder is
  // refused.
  virtual std::vector<std::u16string> ListTree(const std::u16string& folder) = 0;
  // In bytes; -1 when it cannot be read.
  virtual std::int64_t FileSize(const std::u16string& path) = 0;
  // Empty when the file cannot be read (gone, moved, no access).
  virtual std::optional<FileStamp> ReadFileStamp(const std::u16string& path) = 0;
  // Has the shell open the file with its registered viewer.
  virtual void OpenFile(const std::u16string& path) = 0;
  // Does nothing for that long; no window message is handled meanwhile.
  virtual void Pause(std::int32_t ms) = 0;
  // Handles every window message waiting for the program.
  virtual void ProcessMessages() = 0;

  // The keystroke automation: plays a key sequence into the foreground
  // window, and polls for a window by its title among those `accept` allows,
  // bringing the one found to the front; `found`, when not null, receives it.
  virtual void SendKeys(const char16_t* keys) = 0;
  virtual bool ActivateWindowByTitle(const char16_t* title, const WindowFilter& accept,
                                     WindowHandle* found) = 0;
  // The desktop the keys go to, for the run's rules about its windows.
  virtual DesktopWindows& Windows() = 0;

  // For the user who leaves a long run alone; none of these throws. While
  // the system is kept awake, neither sleep nor a screen saver or the lock
  // screen comes, which would take the keyboard from the viewers.
  virtual void KeepSystemAwake(bool awake) = 0;
  virtual bool MainWindowInFront() = 0;
  // Flashes the main window's taskbar button until the window comes to the
  // front; no sound, and the focus stays where it is.
  virtual void FlashMainWindow() = 0;
};

// What the main window's taskbar button shows of the progress.
enum class TaskbarState { None, Normal, Error };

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

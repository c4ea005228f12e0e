// The re-save run's seam on Windows.
#pragma once

#include <windows.h>

#include <functional>

#include "keys/keystroke_platform_win32.h"
#include "listing/directory_source_win32.h"
#include "run/resave_platform.h"
#include "watch/key_delivery_win32.h"
#include "watch/keyboard_watch_win32.h"
#include "win/handles.h"

namespace pagelift {

// The re-save run on Windows: the shell's folder picker and "open" verb,
// kernel32's files and Sleep, the thread's message pump, the keystroke
// automation on the real desktop and the keyboard watch.
class Win32ResavePlatform final : public ResavePlatform {
 public:
  // `owner` gives the main window, at the moment it is needed: it owns the
  // folder picker.
  explicit Win32ResavePlatform(std::function<HWND()> owner);

  std::u16string PickFolder() override;
  DirectorySource& Directories() override { return directories_; }
  std::optional<FileStamp> ReadFileStamp(const std::u16string& path) override;
  FileOpen OpenFile(const std::u16string& path) override;
  std::int32_t Pause(std::int32_t ms) override;
  void ProcessMessages() override;
  void WhileAnswering(const std::function<void()>& work,
                      const std::function<void()>& before_answering) override;
  bool SendKeys(const char16_t* keys) override;
  DesktopWindows& Windows() override { return keys_; }
  void AskToClose(WindowHandle window) override;
  KeyboardWatch& Persons() override { return persons_; }

 private:
  HWND MainWindow() const;

  std::function<HWND()> owner_;
  Win32DirectorySource directories_;
  Win32KeystrokePlatform keys_;
  Win32KeyboardWatch persons_;
  Win32KeyDelivery delivery_{keys_, persons_};
  bool answering_ = false;  // in WhileAnswering's work
  std::function<void()> before_answering_;
  // The processes the last two opens started: held, so that no other
  // process takes their ids while the run still asks about them.
  KernelHandle started_[2];
};

}  // namespace pagelift

// The re-save run's seam on Windows.
#pragma once

#include <windows.h>

#include <functional>

#include "keys/keystroke_platform_win32.h"
#include "listing/directory_source_win32.h"
#include "run/resave_platform.h"
#include "run/viewer_at_work_win32.h"
#include "watch/key_delivery_win32.h"
#include "watch/keyboard_watch_win32.h"
#include "win/handles.h"

namespace pagelift {

// The re-save run on Windows: the shell's "open" verb, kernel32's files and
// Sleep, the thread's message pump, the keystroke automation on the real
// desktop, the keyboard watch and what the system shows of the viewer.
class Win32ResavePlatform final : public ResavePlatform {
 public:
  DirectorySource& Directories() override { return directories_; }
  std::optional<FileStamp> ReadFileStamp(const std::u16string& path) override;
  FileOpen OpenFile(const std::u16string& path) override;
  std::int32_t Pause(std::int32_t ms) override;
  std::int64_t NowMs() override;
  void ProcessMessages() override;
  void WhileAnswering(const std::function<void()>& work,
                      const std::function<void()>& before_answering) override;
  bool SendKeys(const char16_t* keys) override;
  DesktopWindows& Windows() override { return keys_; }
  ViewerAtWork& Viewer() override { return viewer_; }
  KeyboardWatch& Persons() override { return persons_; }

 private:
  Win32DirectorySource directories_;
  Win32KeystrokePlatform keys_;
  Win32KeyboardWatch persons_;
  Win32KeyDelivery delivery_{keys_, persons_};
  bool answering_ = false;  // in WhileAnswering's work
  std::function<void()> before_answering_;
  // The processes the last two opens started: held, so that no other
  // process takes their ids while the run still asks about them.
  KernelHandle started_[2];
  Win32ViewerAtWork viewer_{[this](std::uint32_t process) -> HANDLE {
    for (const KernelHandle& started : started_) {
      if (started && GetProcessId(started.get()) == process) return started.get();
    }
    return nullptr;
  }};
};

}  // namespace pagelift

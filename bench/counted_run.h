// A re-save run as the benchmarks drive it: the program's own core and
// Win32 binding, with the time in its pauses and in the shell's open
// counted, the folder given, and the progress shown nowhere.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/main_window_win32.h"
#include "run/progress_view.h"
#include "run/resave_platform_win32.h"

namespace pagelift::bench {

inline double Now() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

inline double CpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ms = [](const FILETIME& t) {
    return double((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e4;
  };
  return ms(kernel) + ms(user);
}

// Nobody at the keyboard, and no watch: for the cost of the watch itself.
class NoWatch final : public PersonsInput {
 public:
  void Watch(bool) override {}
  std::int64_t MsSinceOthersInput() override { return 1'000'000'000; }
  bool MouseButtonHeld() override { return false; }
  WindowHandle WindowOfOthersInput() override { return WindowHandle::None; }
  void KeepKeysFrom(std::shared_ptr<const KeptWindows>) override {}
  bool HoldsOthersKeys() override { return false; }
  void HandHeldKeysTo(WindowHandle) override {}
};

// The program's platform, with the time spent in its pauses and in handing
// files to the shell counted.
class CountedPlatform final : public ResavePlatform {
 public:
  explicit CountedPlatform(bool watch) : watch_(watch) {}

  double pause_ms = 0;
  double open_ms = 0;
  std::vector<std::uint64_t> open_ticks;

  DirectorySource& Directories() override { return system_.Directories(); }
  std::optional<FileStamp> ReadFileStamp(const std::u16string& path) override {
    return system_.ReadFileStamp(path);
  }
  FileOpen OpenFile(const std::u16string& path) override {
    open_ticks.push_back(GetTickCount64());
    const double start = Now();
    FileOpen started = system_.OpenFile(path);
    open_ms += Now() - start;
    return started;
  }
  std::int32_t Pause(std::int32_t ms) override {
    const double start = Now();
    const std::int32_t left = system_.Pause(ms);
    pause_ms += Now() - start;
    return left;
  }
  std::int64_t NowMs() override { return system_.NowMs(); }
  void ProcessMessages() override { system_.ProcessMessages(); }
  void WhileAnswering(const std::function<void()>& work,
                      const std::function<void()>& before_answering) override {
    system_.WhileAnswering(work, before_answering);
  }
  bool SendKeys(const char16_t* keys) override { return system_.SendKeys(keys); }
  WindowHandle FindWindowByTitle(const char16_t* title, const WindowFilter& accept) override {
    return system_.FindWindowByTitle(title, accept);
  }
  DesktopWindows& Windows() override { return system_.Windows(); }
  ViewerAtWork& Viewer() override { return system_.Viewer(); }
  PersonsInput& Persons() override {
    if (!watch_) return no_watch_;
    return system_.Persons();
  }

 private:
  bool watch_;
  NoWatch no_watch_;
  Win32ResavePlatform system_;
};

// Where the progress would be shown, and the folder picked; a warning is
// kept, as it means a file was not re-saved and the figures are not those of
// a whole run.
class QuietView final : public ProgressView {
 public:
  explicit QuietView(std::u16string folder) : folder_(std::move(folder)) {}
  std::u16string warning;
  std::u16string summary;  // the box of a run that re-saved every file

  std::u16string StatusText() const override { return {}; }
  void SetStatusText(const std::u16string&) override {}
  int Max() const override { return max_; }
  void SetMax(int max) override { max_ = max; }
  int Position() const override { return position_; }
  void SetPosition(int position) override { position_ = position; }
  void ShowRunSummary(const std::u16string& text, bool is_warning) override {
    (is_warning ? warning : summary) = text;
  }
  char16_t DecimalPoint() const override { return u'.'; }
  char16_t ThousandsSeparator() const override { return u','; }
  bool Closing() const override { return false; }
  void SetRunState(RunState) override {}
  std::u16string PickFolder() override { return folder_; }
  // The pace the run is asked to take.
  RunPace pace = RunPace::Fixed;
  std::optional<RunPace> AskToStart(const RunOffer&) override { return pace; }
  void Tell(const std::u16string&) override {}
  void SetTaskbarState(TaskbarState) override {}
  void SetTaskbarValue(int, int) override {}
  void KeepSystemAwake(bool awake) override { Win32MainWindow::KeepSystemAwake(awake); }
  bool MainWindowInFront() override { return false; }
  void BringMainWindowToFront() override {}
  void FlashMainWindow() override {}

 private:
  std::u16string folder_;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace pagelift::bench

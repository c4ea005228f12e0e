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
#include "watch/keyboard_watch.h"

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
class NoWatch final : public KeyboardWatch {
 public:
  void Watch(bool) override {}
  std::int64_t MsSinceOthersInput() override { return 1'000'000'000; }
  bool MouseButtonHeld() override { return false; }
  WindowHandle WindowOfOthersInput() override { return WindowHandle::None; }
  void KeepOthersKeysOutOf(std::shared_ptr<const KeptWindows>) override {}
  bool HoldsOthersKeys() override { return false; }
  void HandHeldKeysTo(WindowHandle) override {}
};

// Adds the wall time of a scope to a figure.
class Timed {
 public:
  explicit Timed(double& total) : total_(total), start_(Now()) {}
  ~Timed() { total_ += Now() - start_; }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  double& total_;
  double start_;
};

// The desktop's answers, timed.
class TimedDesktop final : public DesktopWindows {
 public:
  explicit TimedDesktop(DesktopWindows& real) : real_(real) {}
  double ms = 0;
  double activate_ms = 0;  // the requests that change the front

  WindowHandle FindTopLevelWindow(WindowHandle after, const char16_t* title) override {
    const Timed timed(Figure());
    return real_.FindTopLevelWindow(after, title);
  }
  void EnumTopLevelWindows(EnumWindowsCallback callback, std::intptr_t context) override {
    const Timed timed(Figure());
    real_.EnumTopLevelWindows(callback, context);
  }
  void ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) override {
    const Timed timed(Figure());
    real_.ReadWindowTitle(window, buffer, capacity);
  }
  void SendSysCommand(WindowHandle window, std::uint32_t command, std::intptr_t lParam) override {
    const Timed timed(Activation());
    real_.SendSysCommand(window, command, lParam);
  }
  void BringToForeground(WindowHandle window) override {
    const Timed timed(Activation());
    real_.BringToForeground(window);
  }
  bool IsWindowVisible(WindowHandle window) override {
    const Timed timed(Figure());
    return real_.IsWindowVisible(window);
  }
  std::uint32_t WindowProcess(WindowHandle window) override {
    const Timed timed(Figure());
    return real_.WindowProcess(window);
  }
  std::uint32_t OwnProcess() override { return real_.OwnProcess(); }
  WindowHandle ForegroundWindow() override {
    const Timed timed(Figure());
    return real_.ForegroundWindow();
  }
  bool IsShellWindow(WindowHandle window) override {
    const Timed timed(Figure());
    return real_.IsShellWindow(window);
  }
  WindowHandle WindowOwner(WindowHandle window) override {
    const Timed timed(Figure());
    return real_.WindowOwner(window);
  }
  bool IsWindowEnabled(WindowHandle window) override {
    const Timed timed(Figure());
    return real_.IsWindowEnabled(window);
  }
  int ReadDialogButtons(WindowHandle dialog, DialogButton* buttons, int capacity) override {
    const Timed timed(Figure());
    return real_.ReadDialogButtons(dialog, buttons, capacity);
  }
  bool AnswersMessages(WindowHandle window) override {
    const Timed timed(Figure());
    return real_.AnswersMessages(window);
  }
  bool PressDialogButton(WindowHandle dialog, std::int32_t id) override {
    const Timed timed(Figure());
    return real_.PressDialogButton(dialog, id);
  }

 private:
  double& Figure() { return ms; }
  double& Activation() { return activate_ms; }
  DesktopWindows& real_;
};

// The program's platform, with the time spent in its pauses, in handing
// files to the shell and in each kind of question to the system counted.
class CountedPlatform final : public ResavePlatform {
 public:
  explicit CountedPlatform(bool watch) : watch_(watch) {}

  double pause_ms = 0;
  double open_ms = 0;
  double keys_ms = 0;
  double messages_ms = 0;
  double stamps_ms = 0;
  double pause_asked_ms = 0;
  double DesktopMs() const { return desktop_.ms; }
  double ActivateMs() const { return desktop_.activate_ms; }
  std::vector<std::uint64_t> open_ticks;

  DirectorySource& Directories() override { return system_.Directories(); }
  std::optional<FileStamp> ReadFileStamp(const std::u16string& path) override {
    const Timed timed(stamps_ms);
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
    pause_asked_ms += ms - left;
    return left;
  }
  std::int64_t NowMs() override { return system_.NowMs(); }
  void ProcessMessages() override {
    const Timed timed(messages_ms);
    system_.ProcessMessages();
  }
  void WhileAnswering(const std::function<void()>& work,
                      const std::function<void()>& before_answering) override {
    system_.WhileAnswering(work, before_answering);
  }
  bool SendKeys(const char16_t* keys) override {
    const Timed timed(keys_ms);
    return system_.SendKeys(keys);
  }
  DesktopWindows& Windows() override { return desktop_; }
  ViewerAtWork& Viewer() override { return system_.Viewer(); }
  KeyboardWatch& Persons() override {
    if (!watch_) return no_watch_;
    return system_.Persons();
  }

 private:
  bool watch_;
  NoWatch no_watch_;
  Win32ResavePlatform system_;
  TimedDesktop desktop_{system_.Windows()};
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

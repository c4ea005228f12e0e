// The re-save run's own cost, apart from the pauses it prescribes and the
// viewer's start: the run's core and its Win32 binding, as the program runs
// them, in this process, over a Desktop folder of FILES small PDF files, with
// the test viewer answering at once. The folder is given rather than picked,
// and the progress goes nowhere; everything else is the program's. Prints
// this process's CPU time (user + kernel) a file over the run, its wall time
// a file outside the pauses and the shell's open, where that time goes, and
// the viewer's start-up (from the open to its window shown). A hidden window
// stands for the main window on the run's thread:
//   run_cost VIEWER FILES [--no-watch]
// (--no-watch: without the keyboard watch, for what the watch itself costs)
// One key=value line a figure, for scripts/bench to read: files; wall_ms,
// pause_ms and open_ms of the whole run; cpu_ms_a_file (user + kernel) and
// outside_ms_a_file (wall time outside the pauses and the open);
// prescribed_ms_a_file, what the pauses of a file add up to; keys_ms,
// activate_ms, desktop_ms, messages_ms and stamps_ms a file, the part of the
// time outside in the key sequences (their delivery checks included), the
// requests that change the front (with the waits for the last keys to be
// read before), the other questions to the desktop (the window searches by
// title among them), the message pumps and the file stamps; pause_over_ms,
// how much longer than asked the pauses took a file; and viewer_startup_ms,
// the median of the viewers' start-ups.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "run/main_window_win32.h"
#include "run/resave_platform_win32.h"
#include "run/resave_run.h"
#include "tests/support/driver.h"

namespace {

using namespace pagelift;
using namespace pagelift::e2e;

double Now() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double CpuMs() {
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
// files to the shell and in each kind of question to the system counted,
// and the folder given.
class CountedPlatform final : public ResavePlatform {
 public:
  CountedPlatform(std::u16string folder, bool watch) : folder_(std::move(folder)), watch_(watch) {}

  double pause_ms = 0;
  double open_ms = 0;
  double keys_ms = 0;
  double messages_ms = 0;
  double stamps_ms = 0;
  double pause_asked_ms = 0;
  double DesktopMs() const { return desktop_.ms; }
  double ActivateMs() const { return desktop_.activate_ms; }
  std::vector<std::uint64_t> open_ticks;

  std::u16string PickFolder() override { return folder_; }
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
  void AskToClose(WindowHandle window) override { system_.AskToClose(window); }
  KeyboardWatch& Persons() override {
    if (!watch_) return no_watch_;
    return system_.Persons();
  }

 private:
  std::u16string folder_;
  bool watch_;
  NoWatch no_watch_;
  Win32ResavePlatform system_{[] { return HWND{}; }};
  TimedDesktop desktop_{system_.Windows()};
};

// Where the progress would be shown; a warning is kept, as it means a file
// was not re-saved and the figures are not those of a whole run.
class QuietView final : public ProgressView {
 public:
  std::u16string warning;

  std::u16string StatusText() const override { return {}; }
  void SetStatusText(const std::u16string&) override {}
  int Max() const override { return max_; }
  void SetMax(int max) override { max_ = max; }
  int Position() const override { return position_; }
  void SetPosition(int position) override { position_ = position; }
  void ShowRunSummary(const std::u16string& text, bool is_warning) override {
    if (is_warning) warning = text;
  }
  char16_t DecimalPoint() const override { return u'.'; }
  char16_t ThousandsSeparator() const override { return u','; }
  bool Closing() const override { return false; }
  void SetRunState(RunState) override {}
  bool AskToStart(const std::u16string&) override { return true; }
  void Tell(const std::u16string&) override {}
  void SetTaskbarState(TaskbarState) override {}
  void SetTaskbarValue(int, int) override {}
  void KeepSystemAwake(bool awake) override { Win32MainWindow::KeepSystemAwake(awake); }
  bool MainWindowInFront() override { return false; }
  void BringMainWindowToFront() override {}
  void FlashMainWindow() override {}

 private:
  int max_ = 100;
  int position_ = 0;
};

std::wstring TempLog() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"pagelift-bench-run-cost.log";
}

// Each viewer's time from its file's open to its window shown, in the order
// of the opens.
std::vector<double> ViewerStartups(const std::vector<ViewerEvent>& log,
                                   const std::vector<std::uint64_t>& open_ticks) {
  std::vector<DWORD> viewers;
  for (const ViewerEvent& e : log) {
    if (e.event == "start") viewers.push_back(e.pid);
  }
  std::vector<double> startups;
  for (std::size_t i = 0; i < viewers.size() && i < open_ticks.size(); ++i) {
    const auto shown = std::find_if(log.begin(), log.end(), [&](const ViewerEvent& e) {
      return e.pid == viewers[i] && e.event == "shown";
    });
    if (shown != log.end()) startups.push_back(double(shown->ms - open_ticks[i]));
  }
  return startups;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

int Fail(const char* what) {
  std::fprintf(stderr, "run_cost: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool watch = !(argc == 4 && std::wcscmp(argv[3], L"--no-watch") == 0);
  if (argc != 3 && watch) {
    std::fprintf(stderr, "usage: run_cost VIEWER FILES [--no-watch]\n");
    return 2;
  }
  const int files = _wtoi(argv[2]);
  if (files < 1) return Fail("FILES must be at least 1");
  RegisterPdfViewer(argv[1]);
  const std::wstring log = TempLog();
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_LOG", log.c_str());
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", nullptr);
  DesktopTree tree(L"pl-bench-run-cost");
  for (int i = 0; i < files; ++i) tree.AddFile(L"f" + std::to_wstring(i) + L".pdf");

  // The program's thread has its main window; one with no window of its own
  // pays Wine for every enumeration of the top-level windows (2.2 ms each
  // in place of 0.5 ms, measured), which the program never does.
  HWND main_window = CreateWindowExW(0, L"STATIC", L"run_cost", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!main_window) return Fail("no window of its own");
  CountedPlatform platform(std::u16string(tree.path().begin(), tree.path().end()), watch);
  QuietView view;
  bool cancel = false;
  const double cpu_start = CpuMs();
  const double start = Now();
  RunResave(platform, view, cancel);
  const double wall = Now() - start;
  const double cpu = CpuMs() - cpu_start;

  DestroyWindow(main_window);
  const std::vector<ViewerEvent> events = ReadViewerLog(log);
  const std::vector<double> startups = ViewerStartups(events, platform.open_ticks);
  EndViewers(events);
  DeleteFileW(log.c_str());
  if (view.Position() != files || platform.open_ticks.size() != static_cast<std::size_t>(files)) {
    return Fail("not every file was opened once");
  }
  if (!view.warning.empty()) return Fail("a file was not re-saved");
  if (startups.size() != static_cast<std::size_t>(files)) return Fail("a viewer never showed");

  const double outside = wall - platform.pause_ms - platform.open_ms;
  std::printf("files=%d\nwall_ms=%.0f\npause_ms=%.0f\nopen_ms=%.0f\n", files, wall,
              platform.pause_ms, platform.open_ms);
  std::printf("cpu_ms_a_file=%.1f\n", cpu / files);
  std::printf("prescribed_ms_a_file=%d\n", static_cast<int>(kPrescribedMsPerFile));
  std::printf("outside_ms_a_file=%.1f\n", outside / files);
  std::printf("keys_ms=%.1f\nactivate_ms=%.1f\ndesktop_ms=%.1f\n", platform.keys_ms / files,
              platform.ActivateMs() / files, platform.DesktopMs() / files);
  std::printf("messages_ms=%.1f\nstamps_ms=%.1f\npause_over_ms=%.1f\n",
              platform.messages_ms / files, platform.stamps_ms / files,
              (platform.pause_ms - platform.pause_asked_ms) / files);
  std::printf("viewer_startup_ms=%.1f\n", Median(startups));
  return 0;
}

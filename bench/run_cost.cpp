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
#include <optional>
#include <string>
#include <vector>

#include "bench/counted_run.h"
#include "run/resave_run.h"
#include "tests/support/driver.h"

namespace {

using namespace pagelift;
using namespace pagelift::e2e;
using namespace pagelift::bench;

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
  CountedPlatform platform(watch);
  QuietView view(std::u16string(tree.path().begin(), tree.path().end()));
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

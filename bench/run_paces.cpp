// The two paces of a run side by side, in this process: the re-save run's
// core and Win32 binding, as the program runs them, over a Desktop folder of
// FILES small PDF files with the test viewer, once at the viewer's pace and
// once at the fixed pace, one after the other. The folder is given rather
// than picked, and the progress goes nowhere. Prints, for each pace, the
// wall time a file from the first open to the run's end, this process's
// CPU time (user + kernel) a file, and the files that needed a second turn:
//   run_paces VIEWER FILES [FAULTS]
// (FAULTS: the test viewer's faults for every file, as PAGELIFT_VIEWER_FAULTS
// takes them, e.g. "*=slow")
// One key=value line a figure, for scripts/bench to read: files, then
// viewers_ms_a_file, viewers_cpu_ms_a_file, viewers_second_turns, and the
// same three for fixed_.
#include <windows.h>

#include <cstdio>
#include <string>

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
  return std::wstring(temp) + L"pagelift-bench-run-paces.log";
}

struct PaceFigures {
  double ms_a_file = 0;
  double cpu_ms_a_file = 0;
  std::size_t second_turns = 0;
  bool whole = false;  // every file opened and re-saved
};

// One run at `pace` over the tree, its viewers ended after it.
PaceFigures RunAt(RunPace pace, const DesktopTree& tree, int files, const std::wstring& log) {
  DeleteFileW(log.c_str());
  CountedPlatform platform(true);
  QuietView view(std::u16string(tree.path().begin(), tree.path().end()));
  view.pace = pace;
  bool cancel = false;
  const double cpu_start = CpuMs();
  const double start = Now();
  RunResave(platform, view, cancel);
  const double wall = Now() - start;
  const double cpu = CpuMs() - cpu_start;
  EndViewers(ReadViewerLog(log));
  PaceFigures figures;
  figures.ms_a_file = wall / files;
  figures.cpu_ms_a_file = cpu / files;
  // A second turn opens its file once more.
  figures.second_turns = platform.open_ticks.size() - static_cast<std::size_t>(files);
  figures.whole = view.Position() == files && view.warning.empty() &&
                  platform.open_ticks.size() >= static_cast<std::size_t>(files);
  return figures;
}

void Print(const char* pace, const PaceFigures& figures) {
  std::printf("%s_ms_a_file=%.0f\n%s_cpu_ms_a_file=%.1f\n%s_second_turns=%zu\n", pace,
              figures.ms_a_file, pace, figures.cpu_ms_a_file, pace, figures.second_turns);
}

int Fail(const char* what) {
  std::fprintf(stderr, "run_paces: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: run_paces VIEWER FILES [FAULTS]\n");
    return 2;
  }
  const int files = _wtoi(argv[2]);
  if (files < 1) return Fail("FILES must be at least 1");
  RegisterPdfViewer(argv[1]);
  const std::wstring log = TempLog();
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_LOG", log.c_str());
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", argc == 4 ? argv[3] : nullptr);
  DesktopTree tree(L"pl-bench-run-paces");
  for (int i = 0; i < files; ++i) tree.AddFile(L"f" + std::to_wstring(i) + L".pdf");

  const PaceFigures viewers = RunAt(RunPace::Viewers, tree, files, log);
  const PaceFigures fixed = RunAt(RunPace::Fixed, tree, files, log);
  DeleteFileW(log.c_str());
  if (!viewers.whole) return Fail("the run at the viewer's pace did not re-save every file");
  if (!fixed.whole) return Fail("the run at the fixed pace did not re-save every file");
  std::printf("files=%d\n", files);
  Print("viewers", viewers);
  Print("fixed", fixed);
  return 0;
}

// The cost of a re-save run beside the pauses its sequence prescribes, and
// the program's memory, with the test viewer answering at once:
//   run_overhead PAGELIFT VIEWER FILES
//     a whole run over FILES small PDF files in a Desktop folder: wall time,
//     the time per file beyond the prescribed pauses, the program's CPU time
//     a file, and the private working set after start-up and at the end
//   run_overhead PAGELIFT VIEWER --folder NAME
//     a run over the Desktop folder NAME, measured once the first file is
//     open (the whole list is held from then to the end of the run) and then
//     ended: a run over a large tree would take days
// One key=value line a figure, for scripts/bench to read. A whole run:
// files, wall_ms (Go to Done!), prescribed_ms, prescribed_ms_a_file (what the
// pauses of a file add up to), beyond_ms_a_file (the wall time beyond the
// prescribed, a file), open_to_open_ms (from one file's open to the next)
// and beyond_pauses_ms (that beyond the pauses), cpu_ms_a_file (Go to Done!,
// the folder picker included), private_bytes_after_startup and
// private_bytes_at_end. The folder run: private_bytes_after_startup and
// private_bytes_with_list.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "bench/process_memory.h"
#include "run/resave_run.h"
#include "tests/support/driver.h"

namespace {

using namespace pagelift::e2e;

// The run's own pauses for one file, in the width of the figures here.
constexpr long long kPrescribedMsPerFile = pagelift::kPrescribedMsPerFile;

std::size_t PrivateBytes(Program& program) {
  pagelift::bench::ProcessMemory memory;
  return pagelift::bench::QueryMemory(program.Handle(), memory) ? memory.private_bytes : 0;
}

std::wstring TempLog() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"pagelift-bench-viewer.log";
}

std::size_t Starts(const std::wstring& log) {
  return DetailsOf(ReadViewerLog(log), "start").size();
}

// The process's CPU time so far, user and kernel, in ms.
double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  const auto ms = [](const FILETIME& t) {
    return double((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e4;
  };
  return ms(kernel) + ms(user);
}

int Fail(const char* what) {
  std::fprintf(stderr, "run_overhead: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool folder_mode = argc == 5 && std::wcscmp(argv[3], L"--folder") == 0;
  if (argc != 4 && !folder_mode) {
    std::fprintf(stderr, "usage: run_overhead PAGELIFT VIEWER FILES | --folder NAME\n");
    return 2;
  }
  RegisterPdfViewer(argv[2]);
  const std::wstring log = TempLog();
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_LOG", log.c_str());
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", nullptr);

  const int files = folder_mode ? 0 : _wtoi(argv[3]);
  std::wstring folder = folder_mode ? argv[4] : L"pl-bench-overhead";
  std::vector<std::unique_ptr<DesktopTree>> trees;  // none in folder mode
  if (!folder_mode) {
    if (files < 2) return Fail("FILES must be at least 2");
    trees.push_back(std::make_unique<DesktopTree>(folder));
    for (int i = 0; i < files; ++i) trees.back()->AddFile(L"f" + std::to_wstring(i) + L".pdf");
  }

  Program program(argv[1]);
  HWND main = program.MainWindow(240000);
  if (!main) return Fail("no main window");
  Sleep(1000);
  const std::size_t after_start = PrivateBytes(program);
  const ULONGLONG go = GetTickCount64();
  const double cpu_at_go = CpuMs(program.Handle());
  Click(FindChildByCaption(main, L"Go"));
  if (!ChooseInFolderPicker(program, folder, u"", folder)) return Fail("no folder picked");
  // The question before the first file, answered OK.
  HWND question = nullptr;
  if (!WaitUntil([&] { return (question = program.FindWindowOfProcess(L"Pagelift", main)); },
                 600000, 50)) {
    return Fail("no question before the run");
  }
  Click(FindChildByCaption(question, L"OK"));

  if (folder_mode) {
    if (!WaitUntil([&] { return Starts(log) > 0; }, 600000, 200)) return Fail("no file opened");
    std::printf("private_bytes_after_startup=%zu\nprivate_bytes_with_list=%zu\n", after_start,
                PrivateBytes(program));
    EndViewers(ReadViewerLog(log));
    return 0;
  }

  // One look a second: the program answers every look at once, even in its
  // pauses, and a look costs it a cross-process message, which ten looks a
  // second would add to its own CPU.
  if (!WaitUntil([&] { return program.StatusText() == L"Done!"; }, files * 60000, 1000)) {
    return Fail("no \"Done!\"");
  }
  const long long wall = static_cast<long long>(GetTickCount64() - go);
  const double cpu = CpuMs(program.Handle()) - cpu_at_go;
  const std::size_t at_end = PrivateBytes(program);
  const std::vector<ViewerEvent> events = ReadViewerLog(log);
  std::vector<std::uint64_t> starts;
  for (const ViewerEvent& e : events) {
    if (e.event == "start") starts.push_back(e.ms);
  }
  if (starts.size() != static_cast<std::size_t>(files)) return Fail("not every file was opened");
  const long long between = static_cast<long long>(starts.back() - starts.front());
  std::printf("files=%d\nwall_ms=%lld\nprescribed_ms=%lld\nprescribed_ms_a_file=%lld\n", files,
              wall, files * kPrescribedMsPerFile, kPrescribedMsPerFile);
  std::printf("beyond_ms_a_file=%.1f\n",
              static_cast<double>(wall - files * kPrescribedMsPerFile) / files);
  std::printf("open_to_open_ms=%.1f\nbeyond_pauses_ms=%.1f\n",
              static_cast<double>(between) / (files - 1),
              static_cast<double>(between) / (files - 1) - kPrescribedMsPerFile);
  std::printf("cpu_ms_a_file=%.1f\n", cpu / files);
  std::printf("private_bytes_after_startup=%zu\nprivate_bytes_at_end=%zu\n", after_start, at_end);
  // The box that follows "Done!" holds the end of the run until its OK.
  HWND box = nullptr;
  WaitUntil([&] { return (box = program.FindWindowOfProcess(L"Pagelift", main)) != nullptr; },
            10000);
  if (box) Click(FindChildByCaption(box, L"OK"));
  PostMessageW(main, WM_CLOSE, 0, 0);
  program.WaitForExit(30000);
  DeleteFileW(log.c_str());
  return 0;
}

// Times a GUI program's start: from CreateProcess until its top-level window
// is shown, painted and its thread back waiting for input. Then it closes
// the window with WM_CLOSE and waits for the program to end. Prints the
// median, and the child's memory once idle, of the last run:
//   startup_time [--title TITLE] EXE [RUNS]
// One key=value line a figure, for scripts/bench to read: median_s and
// best_s of runs, private_bytes and working_set_bytes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/process_memory.h"
#include "win/handles.h"

namespace {

constexpr DWORD kStartTimeoutMs = 300000;  // a 32-bit start under emulation takes most of a minute
constexpr DWORD kReplyTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 30000;

// The child's process and thread handles, closed on every way out.
class Child {
 public:
  explicit Child(const std::wstring& exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + exe + L"\"";
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      return;
    }
    process_.reset(info.hProcess);
    thread_.reset(info.hThread);
    id_ = info.dwProcessId;
  }

  bool started() const { return static_cast<bool>(process_); }
  HANDLE process() const { return process_.get(); }
  DWORD id() const { return id_; }
  bool HasEnded() const { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }

 private:
  // Members end in reverse order: the thread's handle is closed before the
  // process's.
  pagelift::KernelHandle process_;
  pagelift::KernelHandle thread_;
  DWORD id_ = 0;
};

struct WindowSearch {
  DWORD process_id;
  const wchar_t* title;  // any title when null
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.process_id || !IsWindowVisible(window)) return TRUE;
  if (search.title) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    if (std::wcscmp(text, search.title) != 0) return TRUE;
  }
  search.found = window;
  return FALSE;
}

// Polls, as there is no notice of another process's window being shown
// that works without hooks.
HWND WaitForVisibleWindow(const Child& child, const wchar_t* title) {
  const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
  while (GetTickCount64() < deadline && !child.HasEnded()) {
    WindowSearch search{child.id(), title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(1);
  }
  return nullptr;
}

BOOL CALLBACK CheckChildPainted(HWND window, LPARAM lParam) {
  if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(lParam) = false;
    return FALSE;
  }
  return TRUE;
}

bool IsPainted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  bool painted = true;
  EnumChildWindows(window, CheckChildPainted, reinterpret_cast<LPARAM>(&painted));
  return painted;
}

// A WM_NULL sent to the window, rather than WaitForInputIdle: the process's
// first idle moment may come before its window is shown (any wait for
// messages during start-up counts), whereas the reply to a sent message
// comes only once the window's own thread is back at its message loop with
// whatever was sent before handled. Painting comes last of all messages, so
// the round trip is repeated until no visible part of the window still waits
// to be painted.
bool WaitUntilIdleAndPainted(HWND window) {
  const ULONGLONG deadline = GetTickCount64() + kReplyTimeoutMs;
  do {
    DWORD_PTR reply = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kReplyTimeoutMs, &reply)) {
      return false;
    }
    if (IsPainted(window)) return true;
    Sleep(1);
  } while (GetTickCount64() < deadline);
  return false;
}

double SecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

struct Run {
  bool ok = false;
  double seconds = 0;
  pagelift::bench::ProcessMemory memory;
};

Run TimeOneStart(const std::wstring& exe, const wchar_t* title) {
  Run run;
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  Child child(exe);
  if (!child.started()) {
    std::fprintf(stderr, "startup_time: cannot start the program (error %lu)\n", GetLastError());
    return run;
  }
  HWND window = WaitForVisibleWindow(child, title);
  if (!window) {
    std::fprintf(stderr, "startup_time: no window shown\n");
  } else if (!WaitUntilIdleAndPainted(window)) {
    std::fprintf(stderr, "startup_time: the window did not become idle\n");
  } else {
    run.seconds = SecondsSince(start);
    run.ok = pagelift::bench::QueryMemory(child.process(), run.memory);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(child.process(), kExitTimeoutMs) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "startup_time: the program did not end after WM_CLOSE\n");
    TerminateProcess(child.process(), 1);
    WaitForSingleObject(child.process(), kExitTimeoutMs);
    run.ok = false;
  }
  return run;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int arg = 1;
  const wchar_t* title = nullptr;
  if (argc > arg + 1 && std::wcscmp(argv[arg], L"--title") == 0) {
    title = argv[arg + 1];
    arg += 2;
  }
  if (argc <= arg) {
    std::fprintf(stderr, "usage: startup_time [--title TITLE] EXE [RUNS]\n");
    return 2;
  }
  const std::wstring exe = argv[arg];
  const int runs = argc > arg + 1 ? std::max(1, _wtoi(argv[arg + 1])) : 5;
  std::vector<double> seconds;
  Run last;
  for (int i = 0; i < runs; ++i) {
    last = TimeOneStart(exe, title);
    if (!last.ok) return 1;
    seconds.push_back(last.seconds);
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("median_s=%.3f\nruns=%d\nbest_s=%.3f\n", seconds[seconds.size() / 2], runs,
              seconds.front());
  std::printf("private_bytes=%zu\nworking_set_bytes=%zu\n", last.memory.private_bytes,
              last.memory.working_set);
  return 0;
}

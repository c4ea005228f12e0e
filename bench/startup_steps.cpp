// Pagelift with its start-up steps timed: the program itself, with a
// recorder for its step marks. When the program ends, it writes each mark's
// time since the process was created, in ms, one a line, to the file named
// by PAGELIFT_STARTUP_STEPS:
//   12.345 style applied
#include <windows.h>

#include <cstdio>
#include <iterator>

#include "app/startup_win32.h"
#include "base/step_marks.h"

namespace {

struct Mark {
  const char* step;
  FILETIME at;
};

Mark marks[64];
int mark_count = 0;

void Record(const char* step) {
  if (mark_count == static_cast<int>(std::size(marks))) return;
  marks[mark_count].step = step;
  GetSystemTimePreciseAsFileTime(&marks[mark_count].at);
  ++mark_count;
}

double MsBetween(const FILETIME& from, const FILETIME& to) {
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(static_cast<long long>(ticks(to) - ticks(from))) / 1e4;
}

void WriteMarks() {
  wchar_t path[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"PAGELIFT_STARTUP_STEPS", path, MAX_PATH)) return;
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
  FILE* out = _wfopen(path, L"w");
  if (!out) return;
  for (int i = 0; i < mark_count; ++i) {
    std::fprintf(out, "%.3f %s\n", MsBetween(created, marks[i].at), marks[i].step);
  }
  std::fclose(out);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  pagelift::step_recorder = Record;
  Record("entry");
  pagelift::RunPagelift();
  WriteMarks();
  return 0;
}

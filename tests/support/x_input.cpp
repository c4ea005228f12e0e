// A person's keyboard and mouse on the X server, through xdotool.
#include "tests/support/x_input.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/file_bytes.h"
#include "win/handles.h"

namespace pagelift::e2e {
namespace {

constexpr wchar_t kShell[] = L"Z:\\bin\\sh";
constexpr wchar_t kStepsPipe[] = L"steps";
constexpr int kStepTimeoutMs = 10000;
constexpr int kStartTimeoutMs = 15000;

// The shell's whole work, in its folder: the named pipe made under its
// final name in one rename, then each line "N ARGUMENTS" read from it run
// as xdotool ARGUMENTS, its output left in N.out and its status in N once
// it has ended. It lets go of the standard handles it got from Wine first
// (the test's own output), and takes no file names from the steps' words.
// Read by Wine as a Windows command line: no double quote, no backslash.
constexpr char kShellScript[] =
    "exec </dev/null >/dev/null 2>&1; set -f; cd '%s' || exit 1; "
    "mkfifo steps.new && mv steps.new steps || exit 1; "
    "while read -r n arguments; do eval /usr/bin/xdotool $arguments >$n.out 2>&1; "
    "echo $? >$n.new; mv $n.new $n; done <steps; rm -f steps";

std::wstring Widened(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

std::string ReadAndDelete(const std::wstring& path) {
  std::string bytes = ReadWholeFile(path);
  DeleteFileW(path.c_str());
  return bytes;
}

// Wine's own export: the Unix path of a Windows one.
std::string UnixPathOf(const std::wstring& path) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!convert) return {};
  char* unix_path = convert(path.c_str());
  if (!unix_path) return {};
  std::string result = unix_path;
  HeapFree(GetProcessHeap(), 0, unix_path);
  return result;
}

// The value of NAME=VALUE among xdotool's --shell lines.
int ShellValue(const std::string& lines, const std::string& name, int otherwise) {
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(name + "=")) {
      return static_cast<int>(std::strtol(line.c_str() + name.size() + 1, nullptr, 10));
    }
  }
  return otherwise;
}

// A named pipe shows in its folder's listing, though it has no attributes.
bool Listed(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW(path.c_str(), &data));
  return static_cast<bool>(find);
}

bool CursorReaches(POINT at, int timeout_ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
  for (;;) {
    POINT now{};
    if (GetCursorPos(&now) && now.x == at.x && now.y == at.y) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(5);
  }
}

}  // namespace

XInput::XInput() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  folder_ = std::wstring(temp) + L"pagelift-x-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64());
  if (!CreateDirectoryW(folder_.c_str(), nullptr)) {
    description_ = "cannot make the folder for xdotool's status";
    return;
  }
  unix_folder_ = UnixPathOf(folder_);
  if (unix_folder_.empty() || unix_folder_.find('\'') != std::string::npos) {
    description_ = "no Unix path for the folder of xdotool's status";
    return;
  }
  ready_ = StartShell() && Calibrate();
}

XInput::~XInput() {
  if (steps_pipe_ != INVALID_HANDLE_VALUE) {
    // The shell reads the pipe's end, removes it and ends.
    CloseHandle(steps_pipe_);
    const std::wstring pipe = folder_ + L"\\" + kStepsPipe;
    for (int i = 0; i < 200 && Listed(pipe); ++i) Sleep(5);
  }
  if (!folder_.empty()) RemoveDirectoryW(folder_.c_str());
}

bool XInput::StartShell() {
  std::string script(sizeof kShellScript + unix_folder_.size(), '\0');
  script.resize(static_cast<std::size_t>(
      std::snprintf(script.data(), script.size(), kShellScript, unix_folder_.c_str())));
  // On a thread of its own, which is left behind should Wine's start of the
  // shell, or the pipe's opening, hang: the test then fails, it does not hang.
  struct Start {
    std::wstring command;
    std::wstring pipe;
    HANDLE opened = INVALID_HANDLE_VALUE;
    std::string failure;
    KernelHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  };
  auto start = std::make_shared<Start>();
  start->command = L"/bin/sh -c \"" + Widened(script) + L"\"";
  start->pipe = folder_ + L"\\" + kStepsPipe;
  std::thread([start] {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(kShell, start->command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      start->failure = "cannot start /bin/sh: error " + std::to_string(GetLastError());
    } else {
      // Wine gives no handle of a Unix process; close whatever came.
      if (started.hProcess) CloseHandle(started.hProcess);
      if (started.hThread) CloseHandle(started.hThread);
      const ULONGLONG end = GetTickCount64() + kStepTimeoutMs;
      while (!Listed(start->pipe) && GetTickCount64() < end) Sleep(2);
      // Opened once the shell has opened its end for reading.
      start->opened =
          CreateFileW(start->pipe.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
      if (start->opened == INVALID_HANDLE_VALUE) {
        start->failure = "the shell made no pipe for the steps";
      }
    }
    SetEvent(start->done.get());
  }).detach();
  if (WaitForSingleObject(start->done.get(), kStartTimeoutMs) != WAIT_OBJECT_0) {
    description_ = "the shell that runs xdotool did not start within 15 s";
    return false;
  }
  if (!start->failure.empty()) {
    description_ = start->failure;
    return false;
  }
  steps_pipe_ = start->opened;
  return true;
}

bool XInput::Calibrate() {
  // Every Windows program of the prefix draws in one virtual desktop, an X
  // window named "<desktop> - Wine desktop"; without one, Windows' screen is
  // the X root itself.
  const Result desktop = Run("search --name ' - Wine desktop$' getwindowgeometry --shell");
  if (desktop.status == -1) {
    description_ = "xdotool did not run: " + desktop.output;
    return false;
  }
  if (desktop.status == 0) {
    origin_ = {ShellValue(desktop.output, "X", 0), ShellValue(desktop.output, "Y", 0)};
  }
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  char text[256];
  std::snprintf(text, sizeof text, "the screen (%dx%d) at (%ld, %ld) of the X root (%s)", width,
                height, origin_.x, origin_.y,
                desktop.status == 0 ? "the virtual desktop's window" : "no virtual desktop");
  description_ = text;
  for (const POINT at : {POINT{width / 4, height / 3}, POINT{width * 3 / 4, height * 2 / 3}}) {
    if (Run("mousemove " + At(at)).status != 0 || !CursorReaches(at, 2000)) {
      POINT now{};
      GetCursorPos(&now);
      std::snprintf(text, sizeof text,
                    "; the pointer moved to (%ld, %ld) through X shows at (%ld, %ld)", at.x, at.y,
                    now.x, now.y);
      description_ += text;
      return false;
    }
  }
  return true;
}

std::string XInput::At(POINT at) const {
  return std::to_string(origin_.x + at.x) + " " + std::to_string(origin_.y + at.y);
}

XInput::Result XInput::Run(const std::string& arguments) {
  Result result;
  if (steps_pipe_ == INVALID_HANDLE_VALUE || arguments.find('\n') != std::string::npos) {
    return result;
  }
  const std::string step = std::to_string(++steps_);
  const std::string line = step + " " + arguments + "\n";
  DWORD written = 0;
  if (!WriteFile(steps_pipe_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
      written != line.size()) {
    result.output = "the shell that runs xdotool is gone";
    return result;
  }
  const std::wstring status_file = folder_ + L"\\" + Widened(step);
  const ULONGLONG end = GetTickCount64() + kStepTimeoutMs;
  while (GetFileAttributesW(status_file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() >= end) {
      result.output = "xdotool " + arguments + ": no end within ten seconds";
      return result;
    }
    Sleep(1);
  }
  const std::string status = ReadAndDelete(status_file);
  char* digits_end = nullptr;
  const long code = std::strtol(status.c_str(), &digits_end, 10);
  result.status = digits_end == status.c_str() ? -1 : static_cast<int>(code);
  result.output = ReadAndDelete(status_file + L".out");
  return result;
}

bool XInput::Step(const std::string& arguments) {
  if (!ready_) return false;
  const Result result = Run(arguments);
  if (result.status != 0) {
    std::printf("xdotool %s: status %d: %s\n", arguments.c_str(), result.status,
                result.output.c_str());
  }
  return result.status == 0;
}

bool XInput::Key(const std::string& key, unsigned hold_ms) {
  char hold[32];
  std::snprintf(hold, sizeof hold, "%.3f", hold_ms / 1000.0);
  return Step("keydown " + key + " sleep " + hold + " keyup " + key);
}

bool XInput::KeyDown(const std::string& key) {
  return Step("keydown " + key);
}

bool XInput::KeyUp(const std::string& key) {
  return Step("keyup " + key);
}

bool XInput::Click(POINT at) {
  return Step("mousemove " + At(at) + " click 1");
}

bool XInput::ButtonDown(POINT at) {
  return Step("mousemove " + At(at) + " mousedown 1");
}

bool XInput::ButtonUp() {
  return Step("mouseup 1");
}

bool XInput::MoveTo(POINT at) {
  return Step("mousemove " + At(at));
}

}  // namespace pagelift::e2e

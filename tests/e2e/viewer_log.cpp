// The test viewer's log, the file the end-to-end tests read its events from.
#include "tests/e2e/viewer_log.h"

#include <windows.h>

#include "tests/e2e/viewer_env.h"
#include "win/handles.h"

namespace pagelift::viewer {
namespace {

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

void AppendField(std::string& line, std::wstring_view text) {
  std::string bytes = Utf8(text);
  for (char& c : bytes) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  line += bytes;
}

// Tabs and line breaks of a field become spaces: a line stays one line of
// four fields.
std::string LogLine(unsigned long long ticks, unsigned long process, std::wstring_view event,
                    std::wstring_view detail) {
  std::string line = std::to_string(ticks) + '\t' + std::to_string(process) + '\t';
  AppendField(line, event);
  line += '\t';
  AppendField(line, detail);
  line += '\n';
  return line;
}

}  // namespace

void Log::Write(std::wstring_view event, std::wstring_view detail) const noexcept {
  try {
    const std::string line = LogLine(GetTickCount64(), GetCurrentProcessId(), event, detail);
    FileHandle file(CreateFileW(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  } catch (...) {
    // Out of memory for one line: the line is lost, the viewer goes on.
  }
}

std::wstring LogPath() {
  if (std::optional<std::wstring> path = EnvironmentVariable(L"PAGELIFT_VIEWER_LOG");
      path && !path->empty()) {
    return *path;
  }
  return ExeDirectory() + L"\\Viewer.log";
}

}  // namespace pagelift::viewer

// The test viewer's log, the file the end-to-end tests read its events from.
#pragma once

#include <string>
#include <string_view>

namespace pagelift::viewer {

// The log the tests read: one UTF-8 line per event,
//   <GetTickCount64 ms> TAB <process id> TAB <event> TAB <detail> LF
// The file is opened for each line and the line written with one call, so
// that several viewer processes can append to the same file.
class Log {
 public:
  explicit Log(std::wstring path) : path_(std::move(path)) {}

  // Never fails outward: a line that cannot be written is lost.
  void Write(std::wstring_view event, std::wstring_view detail = {}) const noexcept;

  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// PAGELIFT_VIEWER_LOG when set, else Viewer.log beside the program.
std::wstring LogPath();

}  // namespace pagelift::viewer

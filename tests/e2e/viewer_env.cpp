// What the test viewer reads of its surroundings: environment variables, its
// own folder, and the parts of a path.
#include "tests/e2e/viewer_env.h"

#include <windows.h>

namespace pagelift::viewer {
namespace {

constexpr std::wstring_view kSeparators = L"\\/:";

}  // namespace

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
  SetLastError(ERROR_SUCCESS);
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

std::wstring ExeDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::wstring(FolderOf(path));
}

std::wstring_view FileNameOf(std::wstring_view path) {
  const std::size_t cut = path.find_last_of(kSeparators);
  return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

std::wstring_view FolderOf(std::wstring_view path) {
  const std::size_t cut = path.find_last_of(kSeparators);
  if (cut == std::wstring_view::npos) return {};
  // "C:" keeps its colon so that a name joined to it stays on that drive.
  return path[cut] == L':' ? path.substr(0, cut + 1) : path.substr(0, cut);
}

}  // namespace pagelift::viewer

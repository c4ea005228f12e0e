// The shell's functions the program calls, looked up when first called.
#include "win/shell.h"

#include <shellapi.h>

#include "win/system_library.h"

namespace pagelift {
namespace {

// Each wrapper asks SystemFunction for its entry point on every call and keeps no pointer here.
// When the lookup gives null, the wrapper does nothing or returns null or false.
constexpr wchar_t kShell[] = L"shell32.dll";

}  // namespace

void ShellOpen(const wchar_t* target) {
  if (auto open = SystemFunction<decltype(ShellExecuteW)>(kShell, "ShellExecuteW")) {
    open(nullptr, L"open", target, nullptr, L"", SW_SHOWNORMAL);
  }
}

HANDLE ShellOpenStarting(const wchar_t* file) {
  auto open = SystemFunction<decltype(ShellExecuteExW)>(kShell, "ShellExecuteExW");
  if (!open) return nullptr;
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  // Without this flag hProcess stays null even when a process starts.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS;
  execute.lpVerb = L"open";
  execute.lpFile = file;
  execute.lpDirectory = L"";
  execute.nShow = SW_SHOWNORMAL;
  if (!open(&execute)) return nullptr;
  return execute.hProcess;
}

PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW& browse) {
  auto browse_for_folder =
      SystemFunction<decltype(SHBrowseForFolderW)>(kShell, "SHBrowseForFolderW");
  // The caller owns the returned list and frees it with CoTaskMemFree.
  return browse_for_folder ? browse_for_folder(&browse) : nullptr;
}

bool PathFromIdList(PCIDLIST_ABSOLUTE list, wchar_t* path) {
  auto path_from_id_list =
      SystemFunction<decltype(SHGetPathFromIDListW)>(kShell, "SHGetPathFromIDListW");
  // A failed lookup gives false and leaves `path` unwritten.
  return path_from_id_list && path_from_id_list(list, path);
}

}  // namespace pagelift

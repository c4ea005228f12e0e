// The shell's functions the program calls, looked up when first called.
#include "win/shell.h"

#include <shellapi.h>

#include "win/system_library.h"

namespace pagelift {
namespace {

constexpr wchar_t kShell[] = L"shell32.dll";

}  // namespace

void ShellOpen(const wchar_t* target) {
  if (auto open = SystemFunction<decltype(ShellExecuteW)>(kShell, "ShellExecuteW")) {
    open(nullptr, L"open", target, nullptr, L"", SW_SHOWNORMAL);
  }
}

PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW& browse) {
  auto browse_for_folder =
      SystemFunction<decltype(SHBrowseForFolderW)>(kShell, "SHBrowseForFolderW");
  return browse_for_folder ? browse_for_folder(&browse) : nullptr;
}

bool PathFromIdList(PCIDLIST_ABSOLUTE list, wchar_t* path) {
  auto path_from_id_list =
      SystemFunction<decltype(SHGetPathFromIDListW)>(kShell, "SHGetPathFromIDListW");
  return path_from_id_list && path_from_id_list(list, path);
}

}  // namespace pagelift

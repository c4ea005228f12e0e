// The shell's functions the program calls, looked up when first called.
#include "win/shell.h"

#include <shellapi.h>

#include "win/error_mode.h"
#include "win/system_library.h"

namespace pagelift {
namespace {

// Each wrapper asks SystemFunction for its entry point on every call and keeps no pointer here.
// When the lookup gives null, the wrapper does nothing or returns null or false.
constexpr wchar_t kShell[] = L"shell32.dll";

// A failed open that set no error code says why in its old return code.
DWORD ErrorOfShellCode(INT_PTR code) {
  static constexpr struct {
    INT_PTR code;
    DWORD error;
  } kErrors[] = {
      {SE_ERR_FNF, ERROR_FILE_NOT_FOUND},         {SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED}, {SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY},
      {SE_ERR_SHARE, ERROR_SHARING_VIOLATION},    {SE_ERR_ASSOCINCOMPLETE, ERROR_NO_ASSOCIATION},
      {SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},     {SE_ERR_DDETIMEOUT, ERROR_DDE_FAIL},
      {SE_ERR_DDEFAIL, ERROR_DDE_FAIL},           {SE_ERR_DDEBUSY, ERROR_DDE_FAIL},
      {SE_ERR_DLLNOTFOUND, ERROR_DLL_NOT_FOUND},
  };
  for (const auto& e : kErrors) {
    if (e.code == code) return e.error;
  }
  return ERROR_GEN_FAILURE;
}

}  // namespace

void ShellOpen(const wchar_t* target) {
  if (auto open = SystemFunction<decltype(ShellExecuteW)>(kShell, "ShellExecuteW")) {
    open(nullptr, L"open", target, nullptr, L"", SW_SHOWNORMAL);
  }
}

ShellStart ShellOpenStarting(const wchar_t* file) {
  auto open = SystemFunction<decltype(ShellExecuteExW)>(kShell, "ShellExecuteExW");
  if (!open) return {false, nullptr, ERROR_PROC_NOT_FOUND};
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"open";
  execute.lpFile = file;
  execute.lpDirectory = L"";
  execute.nShow = SW_SHOWNORMAL;
  BOOL opened = FALSE;
  DWORD error = 0;
  {
    const SystemBoxesOff quietly(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    SetLastError(0);
    opened = open(&execute);
    error = GetLastError();
  }
  if (opened) return {true, execute.hProcess, 0};
  if (error == 0) error = ErrorOfShellCode(reinterpret_cast<INT_PTR>(execute.hInstApp));
  return {false, nullptr, error};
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

// Functions of system DLLs looked up when first needed.
#include "win/system_library.h"

#include <windows.h>

#include <string>

namespace pagelift {

// Uses the copy already loaded in the process, else loads one by its full system path, which
// bypasses the DLL search order.
void* FindSystemFunction(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (!module) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // MAX_PATH or more is the size needed, not a path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    module = LoadLibraryW((std::wstring(folder) + L"\\" + dll).c_str());
    if (!module) return nullptr;
  }
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

bool RunsUnderWine() {
  static const bool wine = FindSystemFunction(L"ntdll.dll", "wine_get_version") != nullptr;
  return wine;
}

}  // namespace pagelift

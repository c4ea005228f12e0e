// What the program reads of a loaded module: its path and its resources.
#include "win/module.h"

#include "base/wide_text.h"

namespace pagelift {

// A path cut to the buffer fills it exactly (the system then also says
// ERROR_INSUFFICIENT_BUFFER); a longer buffer is tried until one holds it.
std::u16string ModulePath(HMODULE module) {
  std::u16string path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD n = GetModuleFileNameW(module, Wide(path.data()), size);
    if (n == 0) return {};
    if (n < size) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string_view ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
  HRSRC found = FindResourceW(module, name, type);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const char*>(bytes), SizeofResource(module, found)};
}

}  // namespace pagelift

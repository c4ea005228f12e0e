// A program file's version resource, as the system reads it out of the file.
#include "about/version_info_win32.h"

#include <windows.h>

#include <vector>

#include "base/error.h"
#include "base/wide_text.h"
#include "win/system_error.h"

namespace pagelift {

VersionInfo ReadVersionInfo(const std::u16string& path) {
  const auto* file = Wide(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) throw Error(u"File contains no version information");
  std::vector<std::uint8_t> bytes(size);
  if (!GetFileVersionInfoW(file, 0, size, bytes.data())) {
    throw Error(SystemErrorMessage(GetLastError()));
  }
  return VersionInfo(bytes);
}

}  // namespace pagelift

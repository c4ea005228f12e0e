// What the file system says of one path: is it a directory, its size and time.
#include "win/file_attributes.h"

#include <windows.h>

#include "base/wide_text.h"
#include "win/error_mode.h"

namespace pagelift {

bool IsExistingDirectory(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<FileStamp> ReadFileStamp(const std::u16string& path) {
  const SystemBoxesOff quietly;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data)) return std::nullopt;
  return FileStamp{
      (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
          data.ftLastWriteTime.dwLowDateTime,
      static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow)};
}

}  // namespace pagelift

// What the file system says of one path: is it a directory, its size and time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pagelift {

// Whether the path names an existing directory.
bool IsExistingDirectory(const std::u16string& path);

// A file's last-write time (FILETIME units) and size in bytes.
struct FileAttributes {
  std::uint64_t last_write = 0;
  std::int64_t size = 0;
};

// Empty when the file cannot be read. A drive without a medium gives
// nothing, not a system dialog.
std::optional<FileAttributes> ReadFileAttributes(const std::u16string& path);

// The file's size in bytes, -1 when it cannot be read.
std::int64_t FileSizeOf(const std::u16string& path);

}  // namespace pagelift

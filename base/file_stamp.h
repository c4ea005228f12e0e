// What tells whether a file was written since: its last-write time and size.
#pragma once

#include <cstdint>

namespace pagelift {

// The last-write time in the file system's own units (FILETIME's on
// Windows), and the size in bytes.
struct FileStamp {
  std::uint64_t last_write = 0;
  std::int64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

}  // namespace pagelift

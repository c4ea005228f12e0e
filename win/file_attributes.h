// What the file system says of one path: is it a directory, its size and time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/file_stamp.h"

namespace pagelift {

// Whether the path names an existing directory.
bool IsExistingDirectory(const std::u16string& path);

// The file's last-write time and size; empty when the file cannot be read.
// A drive without a medium gives nothing, not a system dialog.
std::optional<FileStamp> ReadFileStamp(const std::u16string& path);

}  // namespace pagelift

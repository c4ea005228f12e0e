// What the file system says of one path: is it a directory, how large is it.
#pragma once

#include <cstdint>
#include <string>

namespace pagelift {

// Whether the path names an existing directory.
bool IsExistingDirectory(const std::u16string& path);

// The file's size in bytes, -1 when it cannot be read. A drive without a
// medium gives -1, not a system dialog.
std::int64_t FileSizeOf(const std::u16string& path);

}  // namespace pagelift

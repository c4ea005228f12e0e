// A program file's version resource, as the system reads it out of the file.
#pragma once

#include <string>

#include "about/version_info.h"

namespace pagelift {

// The version resource of a program file. Throws Error: "File contains no
// version information" when it has none, the system's message when reading
// it fails.
VersionInfo ReadVersionInfo(const std::u16string& path);

}  // namespace pagelift

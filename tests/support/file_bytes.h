// A file's whole contents read in one go, for the tools that read what
// another process writes (the viewer's log, xdotool's status files).
#pragma once

#include <string>

namespace pagelift::e2e {

// The file's bytes, read while others may still write, rename or delete it;
// empty when it cannot be opened.
std::string ReadWholeFile(const std::wstring& path);

}  // namespace pagelift::e2e

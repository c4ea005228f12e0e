// The test viewer's save: the document's bytes written back with a marker line.
#pragma once

#include <string>
#include <string_view>

namespace pagelift::viewer {

// What every save adds after the document's bytes: a PDF comment line, so
// that a test can count how often a file went through the viewer.
inline constexpr std::string_view kResaveMarker = "%Resaved by Test Viewer\n";

// Reads `source` whole and writes it to `target` (the same file or another)
// followed by the marker line, which starts a line of its own. Returns what
// failed, or an empty text when the file was written.
std::wstring SaveWithMarker(const std::wstring& source, const std::wstring& target);

}  // namespace pagelift::viewer

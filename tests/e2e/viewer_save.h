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
// failed, or an empty text when the file was written. With `hold_ms` the
// target stays open to write for that long between its first half and the
// rest, as a long save holds it, the thread busy meanwhile.
std::wstring SaveWithMarker(const std::wstring& source, const std::wstring& target,
                            unsigned hold_ms = 0);

}  // namespace pagelift::viewer

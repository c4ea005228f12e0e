// What the run makes of a file's path: its name, its base name, the title its
// viewer window is awaited under; and how long the viewer gets to save it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pagelift {

// The part of a path after its last backslash or colon.
std::u16string_view FileNameOf(std::u16string_view path);

// From the last full stop on, when the last full stop, backslash or colon of
// the path is a full stop; otherwise empty.
std::u16string_view ExtensionOf(std::u16string_view path);

// The file name with every occurrence of its extension removed, left to
// right and case-sensitively: "plan.pdf.final.pdf" gives "plan.final".
std::u16string BaseNameOf(std::u16string_view path);

// The title prefix the viewer's window is awaited under: the base name, or
// the whole file name when the base name is empty (".pdf"), since an empty
// prefix would match any window at all.
std::u16string ViewerTitleOf(std::u16string_view path);

// How long the viewer gets to save a file: size / 2000 ms rounded up, at
// least 1500 ms. An unreadable size (-1) gives 1500 ms.
inline constexpr std::int32_t kShortestSettleMs = 1500;
std::int32_t SettleTimeMs(std::int64_t size);

}  // namespace pagelift

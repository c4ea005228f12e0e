// What the run makes of a file's path: its name, its base name, the title its
// viewer window is awaited under; and how long the viewer gets to save it.
#include "run/file_names.h"

#include <limits>

namespace pagelift {

std::u16string_view FileNameOf(std::u16string_view path) {
  const std::size_t cut = path.find_last_of(u"\\:");
  return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

std::u16string_view ExtensionOf(std::u16string_view path) {
  const std::size_t last = path.find_last_of(u".\\:");
  if (last == std::u16string_view::npos || path[last] != u'.') return {};
  return path.substr(last);
}

std::u16string BaseNameOf(std::u16string_view path) {
  const std::u16string_view name = FileNameOf(path);
  const std::u16string_view extension = ExtensionOf(path);
  if (extension.empty()) return std::u16string(name);

  std::u16string base;
  std::size_t from = 0;
  for (std::size_t hit = name.find(extension); hit != std::u16string_view::npos;
       hit = name.find(extension, from)) {
    base.append(name.substr(from, hit - from));
    from = hit + extension.size();
  }
  base.append(name.substr(from));
  return base;
}

std::u16string ViewerTitleOf(std::u16string_view path) {
  std::u16string base = BaseNameOf(path);
  return base.empty() ? std::u16string(FileNameOf(path)) : base;
}

std::int32_t SettleTimeMs(std::int64_t size) {
  constexpr std::int32_t kMinimum = kShortestSettleMs;
  if (size <= 0) return kMinimum;
  // Whole-number division rounds up exactly where floating point would
  // lose digits on very large sizes.
  const std::int64_t ms = size / 2000 + (size % 2000 != 0 ? 1 : 0);
  if (ms < kMinimum) return kMinimum;
  if (ms > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(ms);
}

}  // namespace pagelift

// What a later start of the program hands the one that runs already.
#include "app/handed_folder.h"

#include <algorithm>
#include <cstring>

namespace pagelift {

std::optional<std::u16string> HandedFolder(std::uintptr_t tag, const void* bytes,
                                           std::size_t size) {
  if (tag != kHandedFolderTag || size % sizeof(char16_t) != 0 ||
      size / sizeof(char16_t) > kLongestHandedPath || (size > 0 && bytes == nullptr)) {
    return std::nullopt;
  }
  // Copied as bytes: the message's buffer need not be aligned for char16_t.
  std::u16string folder(size / sizeof(char16_t), u'\0');
  if (size > 0) std::memcpy(folder.data(), bytes, size);
  if (std::find(folder.begin(), folder.end(), u'\0') != folder.end()) return std::nullopt;
  return folder;
}

}  // namespace pagelift

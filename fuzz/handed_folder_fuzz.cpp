// Arbitrary messages into what a later start hands the running program: the
// first byte picks the mark (0: the hand-over's own, else another) and
// whether the bytes start at an odd address (bit 7); the rest are the bytes.
// Whatever comes, nothing is taken but a whole, null-free folder that is
// exactly the bytes sent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/handed_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::uintptr_t tag = pagelift::kHandedFolderTag + (mode & 0x7F);
  const std::size_t length = size - 1;
  // A buffer of its own, so that the sanitizer sees any read past its end.
  const std::size_t offset = (mode & 0x80) != 0 ? 1 : 0;
  std::vector<std::uint8_t> buffer(offset + length);
  if (length > 0) std::memcpy(buffer.data() + offset, data + 1, length);
  const void* bytes = length > 0 ? buffer.data() + offset : nullptr;
  const std::optional<std::u16string> taken = pagelift::HandedFolder(tag, bytes, length);

  std::u16string sent(length / 2, u'\0');
  if (length >= 2) std::memcpy(sent.data(), data + 1, sent.size() * 2);
  const bool well_formed = (mode & 0x7F) == 0 && length % 2 == 0 &&
                           sent.size() <= pagelift::kLongestHandedPath &&
                           sent.find(u'\0') == std::u16string::npos;
  if (taken.has_value() != well_formed) std::abort();
  if (taken && *taken != sent) std::abort();
  return 0;
}

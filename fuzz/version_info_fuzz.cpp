// Arbitrary bytes into VersionInfo: either the one refusal or values that
// are NUL-free, fit in the input beside the blocks that must frame them,
// and appear in the input as they are.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "about/version_info.h"
#include "base/error.h"

namespace {

// The least a string value can sit behind: the root's header and
// "VS_VERSION_INFO" padded to 40 bytes, "StringFileInfo"'s 36, and a table
// and a string with empty keys, 8 each.
constexpr std::size_t kLeastFraming = 40 + 36 + 8 + 8;

// Whether `value` is stored in `bytes` as little-endian UTF-16 starting at
// an even offset, as every block of the resource is.
bool StoredIn(std::span<const std::uint8_t> bytes, std::u16string_view value) {
  const std::size_t length = value.size() * 2;
  for (std::size_t at = 0; at + length <= bytes.size(); at += 2) {
    bool same = true;
    for (std::size_t i = 0; same && i < value.size(); ++i) {
      const auto unit = static_cast<char16_t>(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
      same = unit == value[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::optional<pagelift::VersionInfo> info;
  try {
    info.emplace(bytes);
  } catch (const pagelift::Error& e) {
    if (e.message() != u"File contains no version information") std::abort();
    return 0;
  }
  for (std::u16string_view key : {u"CompanyName", u"ProductName", u"ProductVersion",
                                  u"LegalCopyright", u"FileVersion", u""}) {
    const std::u16string value = info->Value(key);
    if (value.empty()) continue;
    if (value.find(u'\0') != std::u16string::npos) std::abort();
    if (kLeastFraming + value.size() * 2 > size) std::abort();
    if (!StoredIn(bytes, value)) std::abort();
  }
  return 0;
}

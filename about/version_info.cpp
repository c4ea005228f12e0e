// Reading a version resource's blocks, and the values of its first string table.
#include "about/version_info.h"

#include <optional>

#include "base/error.h"

namespace pagelift {
namespace {

// One block of the resource: wLength, wValueLength, wType, a NUL-terminated
// UTF-16 key, padding to 32 bits, the value, padding, and child blocks, all
// within wLength bytes.
struct Block {
  std::u16string key;
  std::span<const std::uint8_t> value;     // raw bytes
  std::span<const std::uint8_t> children;  // the rest of the block
  bool text = false;
  std::size_t value_units = 0;  // wValueLength as stored
};

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr std::size_t Align4(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

// The block at the start of `bytes`, and how far the next one is; nothing
// when it does not fit in the bytes it claims.
std::optional<Block> ReadBlock(std::span<const std::uint8_t> bytes, std::size_t& next) {
  if (bytes.size() < 6) return std::nullopt;
  const std::size_t length = Word(bytes, 0);
  const std::size_t value_length = Word(bytes, 2);
  const std::uint16_t type = Word(bytes, 4);
  if (length < 6 || length > bytes.size()) return std::nullopt;
  const std::span<const std::uint8_t> block = bytes.first(length);

  Block out;
  std::size_t at = 6;
  for (;; at += 2) {
    if (at + 2 > block.size()) return std::nullopt;
    const char16_t unit = Word(block, at);
    if (unit == u'\0') break;
    out.key += unit;
  }
  at = Align4(at + 2);
  out.text = type == 1;
  out.value_units = value_length;
  const std::size_t value_bytes = out.text ? value_length * 2 : value_length;
  if (at > block.size()) at = block.size();
  if (value_bytes > block.size() - at) return std::nullopt;
  out.value = block.subspan(at, value_bytes);
  at = std::min(Align4(at + value_bytes), block.size());
  out.children = block.subspan(at);
  next = std::min(Align4(length), bytes.size());
  return out;
}

// Calls `each` for every well-formed child block, stopping at the first
// that is not.
template <typename F>
void ForEachChild(std::span<const std::uint8_t> children, F each) {
  while (!children.empty()) {
    std::size_t next = 0;
    const std::optional<Block> child = ReadBlock(children, next);
    if (!child || next == 0) return;
    if (!each(*child)) return;
    children = children.subspan(next);
  }
}

std::u16string TextUpToNul(std::span<const std::uint8_t> bytes) {
  std::u16string text;
  for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
    const char16_t unit = Word(bytes, at);
    if (unit == u'\0') break;
    text += unit;
  }
  return text;
}

}  // namespace

VersionInfo::VersionInfo(std::span<const std::uint8_t> resource) {
  std::size_t next = 0;
  const std::optional<Block> root = ReadBlock(resource, next);
  if (!root || root->key != u"VS_VERSION_INFO") {
    throw Error(u"File contains no version information");
  }
  bool found_table = false;
  ForEachChild(root->children, [&](const Block& info) {
    if (info.key != u"StringFileInfo") return true;
    ForEachChild(info.children, [&](const Block& table) {
      ForEachChild(table.children, [&](const Block& string) {
        first_table_.push_back({string.key, TextUpToNul(string.value)});
        return true;
      });
      found_table = true;
      return false;  // only the first table counts
    });
    return !found_table;
  });
}

std::u16string VersionInfo::Value(std::u16string_view key) const {
  for (const Entry& e : first_table_) {
    if (e.key == key) return e.value;
  }
  return {};
}

}  // namespace pagelift

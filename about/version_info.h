// Reading the string values out of a program file's version resource.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pagelift {

// A program file's version resource, as the system reads it out of the file:
// string values come from the first string table in the resource's own
// order, whatever its language.
class VersionInfo {
 public:
  // Throws Error "File contains no version information" when the bytes are
  // not a version resource.
  explicit VersionInfo(std::span<const std::uint8_t> resource);

  // The value stored under `key` in the first string table, up to its first
  // NUL; empty when that table has no such key.
  std::u16string Value(std::u16string_view key) const;

 private:
  struct Entry {
    std::u16string key;
    std::u16string value;
  };
  std::vector<Entry> first_table_;
};

}  // namespace pagelift

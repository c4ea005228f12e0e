// What the tree listing needs of the file system: full paths, directories,
// who a directory is, and its entries.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pagelift {

// Which directory a path leads to, whatever links it went through.
struct DirectoryId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted <=>'s 0 for a pointer
  auto operator<=>(const DirectoryId&) const = default;
};

struct FullPath {
  std::u16string path;
  // The system's message when the path could not be expanded.
  std::optional<std::u16string> error;
};

// One entry of a directory listing.
struct DirectoryEntry {
  std::u16string_view name;
  bool is_directory = false;
  // A link or junction: it may lead anywhere, also back up the tree.
  bool is_link = false;
};

// What the tree listing needs of the file system.
class DirectorySource {
 public:
  virtual ~DirectorySource() = default;

  virtual FullPath ExpandFullPath(const std::u16string& path) = 0;
  virtual bool IsDirectory(const std::u16string& path) = 0;
  // Nothing when the directory cannot be identified.
  virtual std::optional<DirectoryId> IdentifyDirectory(const std::u16string& path) = 0;
  // Calls `each` with every entry, in the order the system lists them, "."
  // and ".." included. False when the directory cannot be listed.
  virtual bool ListDirectory(const std::u16string& path,
                             const std::function<void(const DirectoryEntry&)>& each) = 0;
};

}  // namespace pagelift

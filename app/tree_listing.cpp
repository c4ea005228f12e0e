#include "app/tree_listing.h"

#include <set>

#include "app/name_pattern.h"
#include "keys/error.h"

namespace pagelift {
namespace {

constexpr std::size_t kMaxFolderPath = 248;
constexpr std::u16string_view kLongPathPrefix = u"\\\\?\\";

constexpr bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool HasMisplacedColon(std::u16string_view path) {
  if (path.starts_with(kLongPathPrefix)) path.remove_prefix(kLongPathPrefix.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == u':' && !(i == 1 && IsAsciiLetter(path[0]))) return true;
  }
  return false;
}

bool IsBlank(std::u16string_view path) {
  for (char16_t c : path) {
    if (c > u' ') return false;
  }
  return true;
}

bool HasForbiddenCharacter(std::u16string_view path) {
  for (char16_t c : path) {
    if (c < 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'|') return true;
  }
  return false;
}

class Walk {
 public:
  explicit Walk(DirectorySource& source) : source_(source) {}

  void List(const std::u16string& directory) {
    if (const std::optional<DirectoryId> id = source_.IdentifyDirectory(directory)) {
      if (!listed_.insert(*id).second) return;
    }
    // Only what the walk acts on is kept, in listing order, so that files
    // and sub-directories interleave as their entries come.
    struct Entry {
      std::u16string name;
      bool is_directory;
    };
    std::vector<Entry> entries;
    const bool listed =
        source_.ListDirectory(directory, [&](std::u16string_view name, bool is_directory) {
          if (is_directory) {
            if (name != u"." && name != u"..") entries.push_back({std::u16string(name), true});
          } else if (MatchesPattern(name, kPdfPattern)) {
            entries.push_back({std::u16string(name), false});
          }
        });
    if (!listed) return;
    for (const Entry& entry : entries) {
      std::u16string path = JoinPath(directory, entry.name);
      if (entry.is_directory) {
        List(path);
      } else {
        files_.push_back(std::move(path));
      }
    }
  }

  std::vector<std::u16string> TakeFiles() { return std::move(files_); }

 private:
  DirectorySource& source_;
  std::set<DirectoryId> listed_;
  std::vector<std::u16string> files_;
};

}  // namespace

std::u16string JoinPath(std::u16string_view directory, std::u16string_view name) {
  std::u16string path(directory);
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/' && path.back() != u':') {
    path += u'\\';
  }
  path += name;
  return path;
}

void CheckFolderPath(DirectorySource& source, const std::u16string& folder) {
  const FullPath full = source.ExpandFullPath(folder);
  if (full.error) throw Error(*full.error);
  const std::u16string_view path = full.path;
  if (path.size() >= kMaxFolderPath && !path.starts_with(kLongPathPrefix)) {
    throw Error(u"The specified path is too long");
  }
  if (HasMisplacedColon(path)) throw Error(u"The path format is not supported");
  if (IsBlank(path) || HasForbiddenCharacter(path)) throw Error(u"Invalid characters in path");
  if (!source.IsDirectory(full.path)) throw Error(u"The specified path was not found");
}

std::vector<std::u16string> ListPdfFiles(DirectorySource& source, const std::u16string& folder) {
  CheckFolderPath(source, folder);
  Walk walk(source);
  walk.List(folder);
  return walk.TakeFiles();
}

}  // namespace pagelift

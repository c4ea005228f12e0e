#include "app/tree_listing.h"

#include <set>

#include "app/name_pattern.h"
#include "base/error.h"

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

  void List(const std::u16string& directory, bool through_link) {
    if (!FirstVisit(directory, through_link)) return;
    // Only what the walk acts on is kept, in listing order, so that files
    // and sub-directories interleave as their entries come.
    struct Entry {
      std::u16string name;
      bool is_directory;
      bool is_link;
    };
    std::vector<Entry> entries;
    const bool listed = source_.ListDirectory(directory, [&](const DirectoryEntry& entry) {
      if (entry.is_directory) {
        if (entry.name != u"." && entry.name != u"..") {
          entries.push_back({std::u16string(entry.name), true, entry.is_link});
        }
      } else if (MatchesPattern(entry.name, kPdfPattern)) {
        entries.push_back({std::u16string(entry.name), false, false});
      }
    });
    if (!listed) return;
    for (Entry& entry : entries) {
      std::u16string path = JoinPath(directory, entry.name);
      if (entry.is_directory) {
        List(path, entry.is_link);
      } else {
        files_.push_back(std::move(path));
      }
    }
  }

  std::vector<std::u16string> TakeFiles() { return std::move(files_); }

 private:
  // Without links a tree reaches every directory once, and asking the file
  // system who each directory is costs more than listing it. So directories
  // are only identified from the first link on; those listed before it are
  // identified then, so that a link back to one of them is recognised.
  bool FirstVisit(const std::u16string& directory, bool through_link) {
    if (through_link && !identifying_) {
      identifying_ = true;
      for (const std::u16string& earlier : unidentified_) {
        if (const std::optional<DirectoryId> id = source_.IdentifyDirectory(earlier)) {
          listed_.insert(*id);
        }
      }
      unidentified_ = {};
    }
    if (!identifying_) {
      unidentified_.push_back(directory);
      return true;
    }
    // A link whose target cannot be identified may close a cycle: it is not
    // followed. A plain sub-directory cannot, and is listed.
    const std::optional<DirectoryId> id = source_.IdentifyDirectory(directory);
    if (!id) return !through_link;
    return listed_.insert(*id).second;
  }

  DirectorySource& source_;
  bool identifying_ = false;
  std::vector<std::u16string> unidentified_;
  std::set<DirectoryId> listed_;
  std::vector<std::u16string> files_;
};

}  // namespace

std::u16string JoinPath(std::u16string_view directory, std::u16string_view name) {
  const bool separator = !directory.empty() && directory.back() != u'\\' &&
                         directory.back() != u'/' && directory.back() != u':';
  // Sized once: the listing keeps every path, and a string grown by appends
  // would hold up to twice its length.
  std::u16string path;
  path.reserve(directory.size() + (separator ? 1 : 0) + name.size());
  path += directory;
  if (separator) path += u'\\';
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
  walk.List(folder, false);
  return walk.TakeFiles();
}

}  // namespace pagelift

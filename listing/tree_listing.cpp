// Which files of a folder tree the run takes, and in what order; the folder
// checked first, and paths joined.
#include "listing/tree_listing.h"

#include <cstdint>
#include <deque>
#include <set>

#include "base/error.h"
#include "listing/name_pattern.h"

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
  Walk(DirectorySource& source, const std::function<bool(std::size_t)>& go_on)
      : source_(source), go_on_(go_on) {}

  // `parent_length` is the length of the path of the directory this one is
  // in (0 for the folder): where this one's own part of `directory` begins.
  void List(const std::u16string& directory, std::size_t parent_length, bool through_link) {
    if (!GoOn()) return;
    if (!FirstVisit(directory, parent_length, through_link)) return;
    // Only what the walk acts on is kept, in listing order, so that files
    // and sub-directories interleave as their entries come. Each level keeps
    // them on top of its parent's in one vector, which grows to the deepest
    // level's needs once instead of being made and freed for every directory
    // amid the list's paths; a sub-directory's entries may move the vector,
    // so it is read by index.
    const std::size_t first = entries_.size();
    const bool listed = source_.ListDirectory(directory, [&](const DirectoryEntry& entry) {
      if (entry.is_directory) {
        if (entry.name != u"." && entry.name != u"..") {
          entries_.push_back({std::u16string(entry.name), true, entry.is_link});
        }
      } else if (MatchesPattern(entry.name, kPdfPattern)) {
        entries_.push_back({std::u16string(entry.name), false, false});
      }
    });
    const std::size_t end = listed ? entries_.size() : first;
    for (std::size_t i = first; i < end && !stopped_; ++i) {
      std::u16string path = JoinPath(directory, entries_[i].name);
      if (entries_[i].is_directory) {
        List(path, directory.size(), entries_[i].is_link);
      } else {
        files_.push_back(std::move(path));
        GoOn();
      }
    }
    entries_.resize(first);
  }

  std::vector<std::u16string> TakeFiles() { return std::move(files_); }

 private:
  bool GoOn() {
    if (!stopped_ && go_on_ && !go_on_(files_.size())) stopped_ = true;
    return !stopped_;
  }

  // Without links a tree reaches every directory once, and asking the file
  // system who each directory is costs more than listing it. So directories
  // are only identified from the first link on; those listed before it are
  // identified then, so that a link back to one of them is recognised.
  bool FirstVisit(const std::u16string& directory, std::size_t parent_length, bool through_link) {
    if (through_link && !identifying_) {
      identifying_ = true;
      IdentifyEarlier();
    }
    if (!identifying_) {
      earlier_.push_back({static_cast<std::uint32_t>(parent_length),
                          static_cast<std::uint32_t>(directory.size() - parent_length)});
      const std::u16string_view part = std::u16string_view(directory).substr(parent_length);
      earlier_parts_.insert(earlier_parts_.end(), part.begin(), part.end());
      return true;
    }
    // A link whose target cannot be identified may close a cycle: it is not
    // followed. A plain sub-directory cannot, and is listed.
    const std::optional<DirectoryId> id = source_.IdentifyDirectory(directory);
    if (!id) return !through_link;
    return listed_.insert(*id).second;
  }

  // The earlier directories' paths, rebuilt one after another in one string
  // in the order they were met: the directory met before one is its parent
  // or lies below the parent, so its path starts with the parent's.
  void IdentifyEarlier() {
    std::u16string path;
    auto part = earlier_parts_.cbegin();
    for (const Earlier& earlier : earlier_) {
      path.resize(earlier.parent_length);
      for (std::uint32_t n = 0; n < earlier.part_length; ++n) path += *part++;
      if (const std::optional<DirectoryId> id = source_.IdentifyDirectory(path)) {
        listed_.insert(*id);
      }
    }
    earlier_ = {};
    earlier_parts_ = {};
  }

  struct Entry {
    std::u16string name;
    bool is_directory = false;
    bool is_link = false;
  };

  DirectorySource& source_;
  const std::function<bool(std::size_t)>& go_on_;
  bool stopped_ = false;
  std::vector<Entry> entries_;
  bool identifying_ = false;
  // The directories met before the first link, each as the length of
  // its parent's path and of its own part of the path (all of it for the
  // folder), the parts one after another: some twenty bytes a directory
  // where its whole path took a hundred and more (a Windows path has at
  // most 32,767 characters). Deques, since a vector or string that grows
  // leaves its old buffer free amid the list's paths.
  struct Earlier {
    std::uint32_t parent_length;
    std::uint32_t part_length;
  };
  std::deque<Earlier> earlier_;
  std::deque<char16_t> earlier_parts_;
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
  return ListPdfFiles(source, folder, nullptr);
}

std::vector<std::u16string> ListPdfFiles(DirectorySource& source, const std::u16string& folder,
                                         const std::function<bool(std::size_t found)>& go_on) {
  CheckFolderPath(source, folder);
  Walk walk(source, go_on);
  walk.List(folder, 0, false);
  return walk.TakeFiles();
}

}  // namespace pagelift

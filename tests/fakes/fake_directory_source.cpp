// The tree listing's file system as a test scripts it.
#include "tests/fakes/fake_directory_source.h"

#include "listing/tree_listing.h"

namespace pagelift::testing {

// Follows one link only, not a chain. The result may refer to `path` itself, so it must not
// outlive the argument.
const std::u16string& FakeDirectorySource::Resolve(const std::u16string& path) const {
  auto link = links.find(path);
  return link == links.end() ? path : link->second;
}

FullPath FakeDirectorySource::ExpandFullPath(const std::u16string& path) {
  auto full = full_paths.find(path);
  return full == full_paths.end() ? FullPath{path, std::nullopt} : full->second;
}

bool FakeDirectorySource::IsDirectory(const std::u16string& path) {
  return directories.contains(Resolve(path));
}

std::optional<DirectoryId> FakeDirectorySource::IdentifyDirectory(const std::u16string& path) {
  // Recorded as given, before the link is followed and even if the answer is nothing.
  identified.push_back(path);
  auto dir = directories.find(Resolve(path));
  if (dir == directories.end() || unidentifiable.contains(dir->first)) return std::nullopt;
  // The directory's position in the sorted map serves as its id, so a link and its target get the
  // same one. Adding a directory can shift the ids of those after it.
  return DirectoryId{7, static_cast<std::uint64_t>(std::distance(directories.begin(), dir))};
}

bool FakeDirectorySource::ListDirectory(const std::u16string& path,
                                        const std::function<void(const DirectoryEntry&)>& each) {
  listed.push_back(path);
  // Tested against the path as given, so a link can be unreadable while its target is not.
  if (unreadable.contains(path)) return false;
  auto dir = directories.find(Resolve(path));
  if (dir == directories.end()) return false;
  each({u".", true, false});
  each({u"..", true, false});
  for (const Entry& e : dir->second) {
    // An entry counts as a link only if `links` holds the path exactly as JoinPath forms it.
    each({e.name, e.is_directory, links.contains(JoinPath(path, e.name))});
  }
  return true;
}

}  // namespace pagelift::testing

// The tree listing's file system as a test scripts it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "listing/directory_source.h"

namespace pagelift::testing {

// A file system scripted by the test: the entries of each directory in
// listing order, links that lead to another directory, and directories that
// cannot be listed.
class FakeDirectorySource : public DirectorySource {
 public:
  struct Entry {
    std::u16string name;
    bool is_directory = false;
  };
  // Keyed by the directory's path as the listing forms it.
  std::map<std::u16string, std::vector<Entry>> directories;
  // A path that is a link: listing it lists the target.
  std::map<std::u16string, std::u16string> links;
  std::set<std::u16string> unreadable;
  // Directories the system cannot say who they are.
  std::set<std::u16string> unidentifiable;
  // What expanding a path gives, when not the path itself.
  std::map<std::u16string, FullPath> full_paths;

  std::vector<std::u16string> listed;      // every directory listed, in order
  std::vector<std::u16string> identified;  // every directory asked about

  FullPath ExpandFullPath(const std::u16string& path) override;
  bool IsDirectory(const std::u16string& path) override;
  std::optional<DirectoryId> IdentifyDirectory(const std::u16string& path) override;
  bool ListDirectory(const std::u16string& path,
                     const std::function<void(const DirectoryEntry&)>& each) override;

 private:
  const std::u16string& Resolve(const std::u16string& path) const;
};

}  // namespace pagelift::testing

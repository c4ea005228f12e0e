// The file system as kernel32 shows it, for the tree listing.
#pragma once

#include "listing/directory_source.h"

namespace pagelift {

// The file system as kernel32 shows it: plain paths, so anything deeper than
// the platform's path limit simply cannot be listed.
class Win32DirectorySource final : public DirectorySource {
 public:
  FullPath ExpandFullPath(const std::u16string& path) override;
  bool IsDirectory(const std::u16string& path) override;
  std::optional<DirectoryId> IdentifyDirectory(const std::u16string& path) override;
  bool ListDirectory(const std::u16string& path,
                     const std::function<void(const DirectoryEntry&)>& each) override;

  // While set, the window's messages are handled as the entries come, for a
  // listing on the window's own thread.
  void KeepAnsweringWhileListing(bool on) { answering_ = on; }

 private:
  bool answering_ = false;
};

}  // namespace pagelift

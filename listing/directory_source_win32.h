// The file system as kernel32 shows it, for the tree listing.
#pragma once

#include <functional>
#include <utility>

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

  // While on, the window's messages are handled as the entries come, for a
  // listing on the window's own thread, `before_answering` first each time.
  void KeepAnsweringWhileListing(bool on, std::function<void()> before_answering = nullptr) {
    answering_ = on;
    before_answering_ = on ? std::move(before_answering) : nullptr;
  }

 private:
  bool answering_ = false;
  std::function<void()> before_answering_;
};

}  // namespace pagelift

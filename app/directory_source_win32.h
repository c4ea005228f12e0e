#pragma once

#include "app/directory_source.h"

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
};

// The system's message for an error code, without the trailing line break.
std::u16string SystemErrorMessage(unsigned long code);

// Whether the path names an existing directory.
bool IsExistingDirectory(const std::u16string& path);

}  // namespace pagelift

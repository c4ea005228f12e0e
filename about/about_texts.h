// The About window's label texts: their design captions filled in with the
// program's version values and the system it runs on.
#pragma once

#include <optional>
#include <string>

#include "about/os_version.h"
#include "about/version_info.h"

namespace pagelift {

// The captions of the About window's labels that FormCreate fills.
struct AboutCaptions {
  std::u16string name;
  std::u16string version;
  std::u16string copyright;
  std::u16string os_name;
  std::u16string major_version;
  std::u16string minor_version;
};

// The captions the labels end with, from their design captions: the
// product's name, version and copyright appended to theirs; "Windows 64 bit"
// or "Windows 32 bit" in place of the OS name; the major and minor version
// appended in decimal. A key the resource lacks appends nothing. Without
// version values (the program file has no version resource) nothing is
// filled in, the OS name included.
AboutCaptions FilledAboutCaptions(AboutCaptions design, const std::optional<VersionInfo>& version,
                                  const OsVersion& os);

}  // namespace pagelift

// Which Windows the program runs on: the version probed past what the system
// reports, and the system's architecture.
#include "about/os_version.h"

namespace pagelift {
namespace {

constexpr std::uint16_t kAmd64 = 9;

bool AtLeast(std::uint32_t major, std::uint32_t minor, std::uint32_t want_major,
             std::uint32_t want_minor) {
  return major > want_major || (major == want_major && minor >= want_minor);
}

}  // namespace

OsVersion ReadOsVersion(OsVersionSource& source) {
  OsVersion os;
  source.ReportedVersion(os.major, os.minor);
  if (AtLeast(os.major, os.minor, 5, 1) && source.NativeProcessorArchitecture() == kAmd64) {
    os.architecture = Architecture::X64;
  }
  if (AtLeast(os.major, os.minor, 6, 2)) {
    for (std::uint32_t major = 7; major <= 20; ++major) {
      if (source.IsMajorVersion(major)) {
        os.major = major;
        os.minor = 0;
      }
    }
    for (std::uint32_t minor = 1; minor <= 20; ++minor) {
      if (source.IsVersion(os.major, minor)) os.minor = minor;
    }
  }
  return os;
}

}  // namespace pagelift

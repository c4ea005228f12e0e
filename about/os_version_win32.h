// The system's own answers about its version and architecture, and the running
// system read once.
#pragma once

#include "about/os_version.h"

namespace pagelift {

class Win32OsVersionSource final : public OsVersionSource {
 public:
  std::uint16_t NativeProcessorArchitecture() override;
  void ReportedVersion(std::uint32_t& major, std::uint32_t& minor) override;
  bool IsMajorVersion(std::uint32_t major) override;
  bool IsVersion(std::uint32_t major, std::uint32_t minor) override;
};

}  // namespace pagelift

namespace pagelift {

// The running system, read once, on first use.
const OsVersion& RunningOsVersion();

}  // namespace pagelift

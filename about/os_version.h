// Which Windows the program runs on, its version probed past what the system
// tells programs that do not declare the newer ones, and its architecture.
#pragma once

#include <cstdint>

namespace pagelift {

// What the system says of itself.
class OsVersionSource {
 public:
  virtual ~OsVersionSource() = default;
  // GetNativeSystemInfo's processor architecture (9 is AMD64).
  virtual std::uint16_t NativeProcessorArchitecture() = 0;
  // GetVersionExW's major and minor version.
  virtual void ReportedVersion(std::uint32_t& major, std::uint32_t& minor) = 0;
  // Whether VerifyVersionInfoW confirms the major version, or the major and
  // minor version.
  virtual bool IsMajorVersion(std::uint32_t major) = 0;
  virtual bool IsVersion(std::uint32_t major, std::uint32_t minor) = 0;
};

enum class Architecture { X86, X64 };

// The running system, as the About window shows it.
struct OsVersion {
  Architecture architecture = Architecture::X86;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
};

// From 6.2 on the system reports 6.2 to programs that do not declare newer
// versions, so the true version is probed: the highest major from 7 to 20,
// then the highest minor from 1 to 20 under it. The architecture is the
// system's, not the process's; before 5.1 it is not asked and is x86.
OsVersion ReadOsVersion(OsVersionSource& source);

}  // namespace pagelift

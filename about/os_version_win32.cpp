// The system's own answers about its version and architecture, and the running
// system read once.
#include "about/os_version_win32.h"

#include <windows.h>

namespace pagelift {

// Answers ReadOsVersion's questions through Win32 calls that keep no state between them.
// RunningOsVersion lends it a source for one pass, then keeps only the result. The reported
// version decides whether the two equality checks are asked at all.
std::uint16_t Win32OsVersionSource::NativeProcessorArchitecture() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture;
}

void Win32OsVersionSource::ReportedVersion(std::uint32_t& major, std::uint32_t& minor) {
  OSVERSIONINFOW version{};
  // GetVersionExW needs the size set beforehand; if it fails, the zeroed struct gives 0.0.
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(&version);
#pragma GCC diagnostic pop
  major = version.dwMajorVersion;
  minor = version.dwMinorVersion;
}

bool Win32OsVersionSource::IsMajorVersion(std::uint32_t major) {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwMajorVersion = major;
  // Equality, not at-least: a system matching 10 says no to 7, 8 and 9.
  const ULONGLONG condition = VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL);
  return VerifyVersionInfoW(&version, VER_MAJORVERSION, condition) != FALSE;
}

bool Win32OsVersionSource::IsVersion(std::uint32_t major, std::uint32_t minor) {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwMajorVersion = major;
  version.dwMinorVersion = minor;
  // Each call adds one field's condition to the mask, so 10.1 fails where only 10.0 matches.
  const ULONGLONG condition = VerSetConditionMask(
      VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL), VER_MINORVERSION, VER_EQUAL);
  return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION, condition) != FALSE;
}

}  // namespace pagelift

namespace pagelift {

const OsVersion& RunningOsVersion() {
  // Concurrent first callers wait for a single initialisation.
  static const OsVersion version = [] {
    Win32OsVersionSource source;
    return ReadOsVersion(source);
  }();
  return version;
}

}  // namespace pagelift

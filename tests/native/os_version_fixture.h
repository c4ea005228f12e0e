// A system that answers the version probe as a given Windows answers a
// program of a given manifest.
#pragma once

#include <cstdint>

#include "about/os_version.h"

namespace pagelift::testing {

// What a program's manifest declares it was made for. Without a declaration
// for Windows 8.1 or later, Windows from 8 on answers both GetVersionExW
// and VerifyVersionInfoW as if it were 6.2.
enum class Manifest { Undeclared, DeclaresWindows10 };

// A system of the given version, answering a program with that manifest.
struct ScriptedSystem : OsVersionSource {
  ScriptedSystem(std::uint16_t arch, std::uint32_t major_, std::uint32_t minor_,
                 Manifest manifest = Manifest::DeclaresWindows10)
      : architecture(arch), major(major_), minor(minor_) {
    const bool from_eight_on = major > 6 || (major == 6 && minor >= 2);
    if (manifest == Manifest::Undeclared && from_eight_on) {
      major = 6;
      minor = 2;
    }
  }
  std::uint16_t architecture;
  std::uint32_t major, minor;  // as the program is told
  int architecture_asked = 0;

  std::uint16_t NativeProcessorArchitecture() override {
    ++architecture_asked;
    return architecture;
  }
  void ReportedVersion(std::uint32_t& major_, std::uint32_t& minor_) override {
    major_ = major;
    minor_ = minor;
  }
  bool IsMajorVersion(std::uint32_t m) override { return m == major; }
  bool IsVersion(std::uint32_t ma, std::uint32_t mi) override { return ma == major && mi == minor; }
};

}  // namespace pagelift::testing

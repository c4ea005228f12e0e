// The system's version probed past what it tells a program, and its
// architecture.
#include "about/os_version.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/native/os_version_fixture.h"

namespace pagelift {
namespace {

using testing::Manifest;
using testing::ScriptedSystem;

// ScriptedSystem turns its version into the told one as it is built, so the expected numbers are
// what the program hears, not what the row's name suggests: Windows 10, undeclared, is built as
// 10.0, becomes 6.2 and must be read as 6.2.
TEST(OsVersionTest, TheVersionAsAProgramOfThatManifestIsTold) {
  const auto undeclared = Manifest::Undeclared;
  const struct {
    const char* system;
    ScriptedSystem answers;
    Architecture architecture;
    std::uint32_t major, minor;
  } cases[] = {
      {"Windows 7, 64-bit", ScriptedSystem(9, 6, 1), Architecture::X64, 6, 1},
      {"Windows 7, 32-bit", ScriptedSystem(0, 6, 1), Architecture::X86, 6, 1},
      {"Windows 8", ScriptedSystem(9, 6, 2), Architecture::X64, 6, 2},
      {"Windows 8.1", ScriptedSystem(9, 6, 3), Architecture::X64, 6, 3},
      {"Windows 10", ScriptedSystem(9, 10, 0), Architecture::X64, 10, 0},
      {"Windows 10 on ARM64", ScriptedSystem(12, 10, 0), Architecture::X86, 10, 0},
      {"Windows XP 32-bit", ScriptedSystem(0, 5, 1), Architecture::X86, 5, 1},
      // Undeclared, the probe cannot see past what the system pretends.
      {"Windows 7, undeclared", ScriptedSystem(9, 6, 1, undeclared), Architecture::X64, 6, 1},
      {"Windows 8.1, undeclared", ScriptedSystem(9, 6, 3, undeclared), Architecture::X64, 6, 2},
      {"Windows 10, undeclared", ScriptedSystem(9, 10, 0, undeclared), Architecture::X64, 6, 2},
  };
  // The rows are copied because the table is const, while the probe calls member functions of the
  // source that are not, one of which counts its calls.
  for (auto c : cases) {
    const OsVersion os = ReadOsVersion(c.answers);
    EXPECT_EQ(os.architecture, c.architecture) << c.system;
    EXPECT_EQ(os.major, c.major) << c.system;
    EXPECT_EQ(os.minor, c.minor) << c.system;
  }
}

TEST(OsVersionTest, SystemsBeforeXpAreNotAskedTheirArchitecture) {
  ScriptedSystem windows2000(9, 5, 0);
  // The source would answer 9, which gives X64 for Windows 7 above, so X86 shows that the answer
  // was not used; the count of 0 shows that it was not even asked.
  EXPECT_EQ(ReadOsVersion(windows2000).architecture, Architecture::X86);
  EXPECT_EQ(windows2000.architecture_asked, 0);
}

}  // namespace
}  // namespace pagelift

// The About window's portable parts: the version resource read, the system's
// version probed, and the labels' texts filled in from both.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "about/about_texts.h"
#include "about/os_version.h"
#include "about/version_info.h"
#include "base/error.h"

namespace pagelift {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, the order Windows resources use, so the bytes come out the same whatever the
// host's own byte order.
void PutWord(Bytes& out, std::uint16_t w) {
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
}
// Alignment is counted from the start of this buffer, not of the whole resource. A nested block
// stays aligned only because its parent is padded to a multiple of four before the child is
// appended.
void Pad(Bytes& out) {
  while (out.size() % 4) out.push_back(0);
}

// One block of a version resource, as resource compilers lay them out.
Bytes Block(const std::u16string& key, const Bytes& value, bool text, std::size_t value_units,
            const std::vector<Bytes>& children = {}) {
  // Room for three words: the block's length, its value's length and its type. They are written
  // last, because the length is known only once everything else is in place.
  Bytes out(6, 0);
  for (char16_t c : key) PutWord(out, c);
  // The key's closing NUL comes before the padding, so that the value starts on a multiple of
  // four. "ProductName" takes 6 + 22 + 2 = 30 bytes and is padded to 32.
  PutWord(out, 0);
  Pad(out);
  out.insert(out.end(), value.begin(), value.end());
  Pad(out);
  for (const Bytes& child : children) {
    out.insert(out.end(), child.begin(), child.end());
    Pad(out);
  }
  // The length covers header, key, value, children and the padding after them. It has only 16
  // bits, so a block must stay under 65536 bytes.
  out[0] = static_cast<std::uint8_t>(out.size() & 0xFF);
  out[1] = static_cast<std::uint8_t>(out.size() >> 8);
  // The unit depends on the type: characters for text, bytes for binary data. The caller passes
  // it, and it is not checked against the value given.
  out[2] = static_cast<std::uint8_t>(value_units & 0xFF);
  out[3] = static_cast<std::uint8_t>(value_units >> 8);
  out[4] = text ? 1 : 0;
  return out;
}

Bytes String(const std::u16string& key, const std::u16string& value) {
  Bytes text;
  for (char16_t c : value) PutWord(text, c);
  PutWord(text, 0);
  return Block(key, text, true, value.size() + 1);
}

Bytes Table(const std::u16string& language, const std::vector<Bytes>& strings) {
  return Block(language, {}, true, 0, strings);
}

// The root holds the fixed part as its value and two children, whose order the caller can swap.
Bytes Resource(const std::vector<Bytes>& tables, bool var_info_first = false) {
  Bytes fixed(52, 0);
  fixed[0] = 0xBD;  // the fixed part's signature, 0xFEEF04BD
  fixed[1] = 0x04;
  fixed[2] = 0xEF;
  fixed[3] = 0xFE;
  // The two words make the four bytes declared for Translation and match the key 040904E4. They
  // stay the same whatever tables are passed in.
  Bytes translation;
  PutWord(translation, 0x0409);
  PutWord(translation, 0x04E4);
  const Bytes var =
      Block(u"VarFileInfo", {}, true, 0, {Block(u"Translation", translation, false, 4)});
  const Bytes strings = Block(u"StringFileInfo", {}, true, 0, tables);
  return Block(
      u"VS_VERSION_INFO", fixed, false, 52,
      var_info_first ? std::vector<Bytes>{var, strings} : std::vector<Bytes>{strings, var});
}

// Built on first use and then shared by the tests, which only read it or copy it into a resource.
const std::vector<Bytes>& OurTable() {
  static const std::vector<Bytes> table = {
      String(u"CompanyName", u"Corvitan"), String(u"ProductName", u"Corvitan Pagelift"),
      String(u"ProductVersion", u"1.0.0.0"), String(u"LegalCopyright", u"Copyright 2026 Corvitan")};
  return table;
}

TEST(VersionInfoTest, ValuesComeFromTheStringTable) {
  // Both orders of the root's children must give the same values, so the string table has to be
  // found by its key and not by its position.
  for (bool var_info_first : {false, true}) {
    const VersionInfo info(Resource({Table(u"040904E4", OurTable())}, var_info_first));
    EXPECT_EQ(info.Value(u"ProductName"), u"Corvitan Pagelift");
    EXPECT_EQ(info.Value(u"ProductVersion"), u"1.0.0.0");
    EXPECT_EQ(info.Value(u"LegalCopyright"), u"Copyright 2026 Corvitan");
    EXPECT_EQ(info.Value(u"Comments"), u"") << "a missing key is empty";
  }
}

// Translation still names 040904E4 here, the second table, yet the first one is read. A key the
// first table lacks is empty even though the second has it.
TEST(VersionInfoTest, TheFirstTableWinsWhateverTheLanguages) {
  const VersionInfo info(Resource(
      {Table(u"040704B0", {String(u"ProductName", u"Erste")}), Table(u"040904E4", OurTable())}));
  EXPECT_EQ(info.Value(u"ProductName"), u"Erste");
  EXPECT_EQ(info.Value(u"ProductVersion"), u"") << "not taken from the second table";
}

TEST(VersionInfoTest, AValueEndsAtItsFirstNul) {
  Bytes text;
  // The explicit length of 8 keeps the embedded NUL and what follows it; without it the string
  // would stop at "1.0". No closing NUL is added, so the only one is in the middle.
  for (char16_t c : std::u16string(u"1.0\0junk", 8)) PutWord(text, c);
  const VersionInfo info(Resource({Table(u"040904E4", {Block(u"ProductVersion", text, true, 8)})}));
  EXPECT_EQ(info.Value(u"ProductVersion"), u"1.0");
}

TEST(VersionInfoTest, NoResourceOrABrokenRootIsRefused) {
  const Bytes good = Resource({Table(u"040904E4", OurTable())});
  Bytes wrong_key = good;
  // Byte 6 is the first after the header, so the root's key now begins with X instead of V.
  wrong_key[6] = 'X';
  Bytes too_long = good;
  too_long[1] = 0xFF;  // claims more than there is
  // Five bytes are one short of a header. The 20-byte piece has a whole header, but its length is
  // still that of the full resource, so it too claims more than there is.
  for (const Bytes& bytes :
       {Bytes{}, Bytes(5, 0), wrong_key, too_long, Bytes(good.begin(), good.begin() + 20)}) {
    try {
      VersionInfo info(bytes);
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), u"File contains no version information");
    }
  }
}

TEST(VersionInfoTest, TruncatedAndMalformedInnerBlocksAreNeverReadPast) {
  const Bytes good = Resource({Table(u"040904E4", OurTable())});
  // Every shorter resource whose root still claims the whole length is
  // refused; every root cut to a shorter claimed length parses what fits.
  for (std::size_t cut = 6; cut < good.size(); ++cut) {
    Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    // The root's claim is made to match the cut. Otherwise the root would be refused at once and
    // the blocks inside it would never be parsed.
    bytes[0] = static_cast<std::uint8_t>(cut & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(cut >> 8);
    try {
      const VersionInfo info(bytes);
      const std::u16string name = info.Value(u"ProductName");
      // Refusal, an empty value and the whole name are all acceptable, but a name cut short is
      // not: a string that does not fit must be dropped, not returned in part.
      EXPECT_TRUE(name.empty() || name == u"Corvitan Pagelift") << cut;
    } catch (const Error&) {
    }
  }
  // A string whose value length runs past its block.
  Bytes bad = String(u"ProductName", u"Corvitan Pagelift");
  // Raises the low byte of the value's length from 18 characters to 255. That is 510 bytes in a
  // block of 68, so the value must come back empty.
  bad[2] = 0xFF;
  const VersionInfo info(Resource({Table(u"040904E4", {bad, String(u"ProductVersion", u"1")})}));
  EXPECT_EQ(info.Value(u"ProductName"), u"");
}

// What a program's manifest declares it was made for. Without a declaration
// for Windows 8.1 or later, Windows from 8 on answers both GetVersionExW
// and VerifyVersionInfoW as if it were 6.2.
enum class Manifest { Undeclared, DeclaresWindows10 };

// A system of the given version, answering a program with that manifest.
struct ScriptedSystem : OsVersionSource {
  ScriptedSystem(std::uint16_t arch, std::uint32_t major_, std::uint32_t minor_,
                 Manifest manifest = Manifest::DeclaresWindows10)
      : architecture(arch), major(major_), minor(minor_) {
    // Judged on the true version, before it is overwritten. Undeclared, 6.3 and 10.0 both become
    // 6.2, while 6.1 is told as it is.
    const bool from_eight_on = major > 6 || (major == 6 && minor >= 2);
    if (manifest == Manifest::Undeclared && from_eight_on) {
      major = 6;
      minor = 2;
    }
  }
  // The cases below use 9 for a 64-bit system, 0 for a 32-bit one and 12 for ARM64.
  std::uint16_t architecture;
  std::uint32_t major, minor;  // as the program is told
  // Counts the calls, so that a test can show the question was never put.
  int architecture_asked = 0;

  std::uint16_t NativeProcessorArchitecture() override {
    ++architecture_asked;
    return architecture;
  }
  void ReportedVersion(std::uint32_t& major_, std::uint32_t& minor_) override {
    major_ = major;
    minor_ = minor;
  }
  // An exact match, not "at least". All three version answers come from the same pair, so they
  // cannot contradict one another whichever the probe relies on.
  bool IsMajorVersion(std::uint32_t m) override { return m == major; }
  bool IsVersion(std::uint32_t ma, std::uint32_t mi) override { return ma == major && mi == minor; }
};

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
  // Each case is copied because the table is const and the system's methods are not: asking for
  // the architecture changes its counter.
  for (auto c : cases) {
    const OsVersion os = ReadOsVersion(c.answers);
    EXPECT_EQ(os.architecture, c.architecture) << c.system;
    EXPECT_EQ(os.major, c.major) << c.system;
    EXPECT_EQ(os.minor, c.minor) << c.system;
  }
}

TEST(OsVersionTest, SystemsBeforeXpAreNotAskedTheirArchitecture) {
  // Architecture 9 would give X64 if it were asked for, so X86 here comes from the version alone:
  // 5.0 is just below XP's 5.1.
  ScriptedSystem windows2000(9, 5, 0);
  EXPECT_EQ(ReadOsVersion(windows2000).architecture, Architecture::X86);
  EXPECT_EQ(windows2000.architecture_asked, 0);
}

TEST(AboutCaptionsTest, TheLabelsEndWithTheVersionValuesAndTheSystem) {
  // The About window's labels as the layout has them.
  const AboutCaptions kDesign = {u"Name: ",  u"Version: ",       u"Copyright: ",
                                 u"OS Name", u"Major Version: ", u"Minor Version: "};
  const VersionInfo ours(Resource({Table(u"040904E4", OurTable())}));
  // Without ProductVersion the label keeps its design text, "Version: ", with nothing after it.
  const VersionInfo no_product_version(
      Resource({Table(u"040904E4", {String(u"ProductName", u"Corvitan Pagelift"),
                                    String(u"LegalCopyright", u"Copyright 2026 Corvitan")})}));
  // Different prefixes show that the texts are built on the design's captions and not on fixed
  // ones. The system's name is the exception: "Platform", like "OS Name", is replaced whole.
  const AboutCaptions other_design = {u"N=", u"V=", u"C=", u"Platform", u"Ma=", u"Mi="};
  // With no version resource every label stays as designed, the system's three included, although
  // a system is given.
  const struct {
    const char* what;
    AboutCaptions design;
    std::optional<VersionInfo> version;
    ScriptedSystem system;
    AboutCaptions shown;
  } cases[] = {
      {"Windows 10, 64-bit",
       kDesign,
       ours,
       ScriptedSystem(9, 10, 0),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 64 bit", u"Major Version: 10", u"Minor Version: 0"}},
      {"Windows 7, 32-bit",
       kDesign,
       ours,
       ScriptedSystem(0, 6, 1),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 32 bit", u"Major Version: 6", u"Minor Version: 1"}},
      {"Windows XP",
       kDesign,
       ours,
       ScriptedSystem(0, 5, 1),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 32 bit", u"Major Version: 5", u"Minor Version: 1"}},
      {"Windows 2000 on a 64-bit processor",
       kDesign,
       ours,
       ScriptedSystem(9, 5, 0),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 32 bit", u"Major Version: 5", u"Minor Version: 0"}},
      {"no ProductVersion",
       kDesign,
       no_product_version,
       ScriptedSystem(9, 6, 1),
       {u"Name: Corvitan Pagelift", u"Version: ", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 64 bit", u"Major Version: 6", u"Minor Version: 1"}},
      {"no version resource", kDesign, std::nullopt, ScriptedSystem(9, 10, 0), kDesign},
      {"other design captions",
       other_design,
       ours,
       ScriptedSystem(9, 6, 1),
       {u"N=Corvitan Pagelift", u"V=1.0.0.0", u"C=Copyright 2026 Corvitan", u"Windows 64 bit",
        u"Ma=6", u"Mi=1"}},
  };
  for (auto c : cases) {
    const AboutCaptions shown = FilledAboutCaptions(c.design, c.version, ReadOsVersion(c.system));
    // Compared field by field, so that a failure shows which label is wrong.
    EXPECT_EQ(shown.name, c.shown.name) << c.what;
    EXPECT_EQ(shown.version, c.shown.version) << c.what;
    EXPECT_EQ(shown.copyright, c.shown.copyright) << c.what;
    EXPECT_EQ(shown.os_name, c.shown.os_name) << c.what;
    EXPECT_EQ(shown.major_version, c.shown.major_version) << c.what;
    EXPECT_EQ(shown.minor_version, c.shown.minor_version) << c.what;
  }
}

}  // namespace
}  // namespace pagelift

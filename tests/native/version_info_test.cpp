// The version resource read: its string table's values, and what a broken
// or truncated resource gives.
#include "about/version_info.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "tests/native/version_resource_fixture.h"

namespace pagelift {
namespace {

using testing::Block;
using testing::Bytes;
using testing::OurTable;
using testing::PutWord;
using testing::Resource;
using testing::String;
using testing::Table;

TEST(VersionInfoTest, ValuesComeFromTheStringTable) {
  // VarFileInfo before or after StringFileInfo must make no difference, so the string block has to
  // be found by its key, not its position.
  for (bool var_info_first : {false, true}) {
    const VersionInfo info(Resource({Table(u"040904E4", OurTable())}, var_info_first));
    EXPECT_EQ(info.Value(u"ProductName"), u"Corvitan Pagelift");
    EXPECT_EQ(info.Value(u"ProductVersion"), u"1.0.0.0");
    EXPECT_EQ(info.Value(u"LegalCopyright"), u"Copyright 2026 Corvitan");
    EXPECT_EQ(info.Value(u"Comments"), u"") << "a missing key is empty";
  }
}

TEST(VersionInfoTest, TheFirstTableWinsWhateverTheLanguages) {
  // The first table holds only ProductName, so an empty ProductVersion shows that a lookup does
  // not fall through to later tables.
  const VersionInfo info(Resource(
      {Table(u"040704B0", {String(u"ProductName", u"Erste")}), Table(u"040904E4", OurTable())}));
  EXPECT_EQ(info.Value(u"ProductName"), u"Erste");
  EXPECT_EQ(info.Value(u"ProductVersion"), u"") << "not taken from the second table";
}

TEST(VersionInfoTest, AValueEndsAtItsFirstNul) {
  Bytes text;
  // The explicit length 8 keeps the characters after the embedded NUL; built from the literal
  // alone, the string would end at 1.0 and leave nothing to cut off.
  for (char16_t c : std::u16string(u"1.0\0junk", 8)) PutWord(text, c);
  const VersionInfo info(Resource({Table(u"040904E4", {Block(u"ProductVersion", text, true, 8)})}));
  EXPECT_EQ(info.Value(u"ProductVersion"), u"1.0");
}

TEST(VersionInfoTest, NoResourceOrABrokenRootIsRefused) {
  const Bytes good = Resource({Table(u"040904E4", OurTable())});
  Bytes wrong_key = good;
  // Byte 6 follows the three header words, so the root's key becomes XS_VERSION_INFO.
  wrong_key[6] = 'X';
  Bytes too_long = good;
  too_long[1] = 0xFF;  // claims more than there is
  // Five bytes are fewer than the six-byte header, and the 20-byte copy still claims the full
  // length of good.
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
    // Only the root's length is made to fit; the blocks inside keep theirs and may reach past the
    // end. A cut of 300 is written as 0x2C, 0x01.
    bytes[0] = static_cast<std::uint8_t>(cut & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(cut >> 8);
    try {
      const VersionInfo info(bytes);
      const std::u16string name = info.Value(u"ProductName");
      // A refusal, an empty value or the whole name will do; a partly read name fails.
      EXPECT_TRUE(name.empty() || name == u"Corvitan Pagelift") << cut;
    } catch (const Error&) {
    }
  }
  // A string whose value length runs past its block.
  Bytes bad = String(u"ProductName", u"Corvitan Pagelift");
  // The value length goes from 18 units to 255, which is 510 bytes in a block of 68; reading on
  // would run into ProductVersion.
  bad[2] = 0xFF;
  const VersionInfo info(Resource({Table(u"040904E4", {bad, String(u"ProductVersion", u"1")})}));
  EXPECT_EQ(info.Value(u"ProductName"), u"");
}

}  // namespace
}  // namespace pagelift

// The key name table: every name with its code, and near misses reported.
#include "keys/named_keys.h"

#include <gtest/gtest.h>

#include "keys/send_keys.h"
#include "tests/fakes/fake_keystroke_platform.h"

namespace pagelift {
namespace {

using testing::FakeKeystrokePlatform;

TEST(NamedKeysTest, EveryNameIsFoundWithItsCode) {
  const struct {
    const char* name;
    std::uint8_t code;
  } expected[] = {
      {"BACKSPACE", 8}, {"BKSP", 8},   {"BREAK", 3},   {"BS", 8},           {"CAPSLOCK", 20},
      {"CLEAR", 12},    {"DEL", 46},   {"DELETE", 46}, {"DOWN", 40},        {"END", 35},
      {"ENTER", 13},    {"ESC", 27},   {"ESCAPE", 27}, {"F1", 112},         {"F10", 121},
      {"F11", 122},     {"F12", 123},  {"F13", 124},   {"F14", 125},        {"F15", 126},
      {"F16", 127},     {"F2", 113},   {"F3", 114},    {"F4", 115},         {"F5", 116},
      {"F6", 117},      {"F7", 118},   {"F8", 119},    {"F9", 120},         {"HELP", 47},
      {"HOME", 36},     {"INS", 45},   {"LEFT", 37},   {"NUMLOCK", 144},    {"PGDN", 34},
      {"PGUP", 33},     {"PRTSC", 42}, {"RIGHT", 39},  {"SCROLLLOCK", 145}, {"TAB", 9},
      {"UP", 38},
  };
  // This must be an ASSERT: the loop below indexes the table by the positions of the expected
  // list, and a shorter table would be read past its end.
  ASSERT_EQ(NamedKeyTable().size(), std::size(expected));
  FakeKeystrokePlatform platform;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // Names are compared by position as well as by content. The order is that of the characters,
    // which puts F10 to F16 between F1 and F2, so a new name goes to the same place in both lists.
    EXPECT_EQ(NamedKeyTable()[i].name, expected[i].name) << "table order at " << i;
    EXPECT_EQ(LookupKeyName(platform, expected[i].name), expected[i].code) << expected[i].name;
  }
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST(NamedKeysTest, NearMissesAreNotFoundAndReported) {
  // The names miss by case, by a space, by a letter too few or too many, or by a number just
  // outside F1 to F16. AAA and ZZZ sort before and after every name in the table.
  for (const char* name : {"", "left", "Left", "LEFT ", " LEFT", "LEF", "LEFTX", "F17", "F0", "F",
                           "ESCAPES", "B", "\xC9SC", "UP\x01", "ZZZ", "AAA"}) {
    // A fresh platform for each name makes the single box below belong to this lookup alone.
    FakeKeystrokePlatform platform;
    EXPECT_EQ(LookupKeyName(platform, name), kNoKey) << name;
    ASSERT_EQ(platform.Boxes().size(), 1U) << name;
    EXPECT_EQ(platform.Boxes()[0], u"SendKeys: Invalid Key Name");
  }
}

}  // namespace
}  // namespace pagelift

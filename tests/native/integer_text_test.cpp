// Integers read from text: the forms accepted and everything refused.
#include "keys/integer_text.h"

#include <gtest/gtest.h>

namespace pagelift {
namespace {

// Checks ParseInteger against texts it must read and texts it must refuse. A sign goes before the
// hex prefix, never after it. Decimal is held to the signed 32-bit range, while hex gives the 32
// bits as they stand, so $FFFFFFFF is -1.
TEST(IntegerTextTest, AcceptsDecimalAndHexWithSignAndLeadingSpaces) {
  const struct {
    const char* text;
    std::int32_t value;
  } accepted[] = {
      {"0", 0},
      {"3", 3},
      {"007", 7},
      {"   12", 12},
      {"+5", 5},
      {"-1", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$1F", 31},
      {"X1f", 31},
      {"x10", 16},
      {"0X10", 16},
      {"0x10", 16},
      {"-$10", -16},
      {"+0X7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},
      {"$00000001", 1},
      {"  -X2", -2},
      {"00000000000000000042", 42},
  };
  for (const auto& c : accepted) {
    const std::optional<std::int32_t> value = ParseInteger(c.text);
    // Stops the test on a refusal, since the next line reads the value.
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
}

// Spaces may only lead, and a tab is not one. 2147483648 is one past the range, and $123456789 has
// a digit more than 32 bits hold.
TEST(IntegerTextTest, RefusesEverythingElse) {
  for (const char* text :
       {"",           " ",   "+",    "-",          "$",           "X",
        "0X",         "-$",  "3 ",   "3a",         "a3",          "1.0",
        "- 1",        "+-1", "--1",  "2147483648", "-2147483649", "99999999999999999999",
        "$123456789", "$G",  "0X$1", "$-1",        "\t1",         "1e3",
        "0b1",        "$ 1"}) {
    EXPECT_FALSE(ParseInteger(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace pagelift

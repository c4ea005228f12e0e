// The style sheet reader: a style's name and colours, and its names compared without case.
#include "gui/style_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace pagelift::gui {
namespace {

TEST(StyleSheetTest, ReadsNameAndColoursAndMatchesNamesWithoutCase) {
  const std::optional<StyleSheet> sheet = ParseStyleSheet(
      "# our dark style\nname \"Ruby Graphite\"\nform #2B2B2B\naccent #a31621  # ruby\n");
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->name, u"Ruby Graphite");
  const std::map<std::string, std::uint32_t> colours = {{"form", 0x2B2B2B}, {"accent", 0xA31621}};
  EXPECT_EQ(sheet->colours, colours);

  EXPECT_TRUE(SameStyleName(u"Ruby Graphite", u"RUBY graphite"));
  EXPECT_FALSE(SameStyleName(u"Ruby Graphite", u"Ruby Graphite "));
  EXPECT_FALSE(SameStyleName(u"Ruby", u"Ruby Graphite"));

  EXPECT_FALSE(ParseStyleSheet("form #2B2B2B\n").has_value()) << "a style has a name";
  EXPECT_FALSE(ParseStyleSheet("name \"X\"\nform 2B2B2B\n").has_value());
  EXPECT_FALSE(ParseStyleSheet("name \"X\"\nform #2B2B2G\n").has_value());
}

}  // namespace
}  // namespace pagelift::gui

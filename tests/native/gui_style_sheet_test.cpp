// The style sheet reader: a style's name and colours, and its names compared
// without case; the colour each look gives each role, and the contrast of
// the focus ring in each look.
#include "gui/style_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "gui/colour_roles.h"
#include "gui/contrast.h"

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

TEST(ContrastTest, TheRatioOfTheGuidelinesForKnownPairs) {
  const struct {
    std::uint32_t a, b;
    double ratio;
  } cases[] = {
      {0x000000, 0xFFFFFF, 21.0},
      {0xFFFFFF, 0x000000, 21.0},  // whichever is the lighter
      {0x777777, 0x777777, 1.0},
      {0x767676, 0xFFFFFF, 4.54},  // the darkest grey for small text on white
      {0xA31621, 0x3C3C3C, 1.42},  // the style's ruby on its button face
      {0x0000FF, 0xFFFFFF, 8.59},  // blue weighs least of the three
      {0x00FF00, 0x000000, 15.3},  // green the most
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " on " << c.b;
  }
}

// The program's own style, read from its source.
StyleSheet ProgramsStyle() {
  const auto file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                    "res" / "ruby_graphite.style";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<StyleSheet> sheet = ParseStyleSheet(text.str());
  return sheet.value_or(StyleSheet{});
}

// The system colours of Windows' High Contrast Black and White schemes.
std::uint32_t HighContrastBlack(SystemColour c) {
  switch (c) {
    case SystemColour::Window:
    case SystemColour::ButtonFace:
      return 0x000000;
    case SystemColour::WindowText:
    case SystemColour::ButtonText:
      return 0xFFFFFF;
    case SystemColour::Highlight:
      return 0x1AEBFF;
    case SystemColour::GrayText:
      return 0x3FF23F;
    case SystemColour::HotLight:
      return 0xFFFF00;
    default:
      return 0x808080;
  }
}
std::uint32_t HighContrastWhite(SystemColour c) {
  switch (c) {
    case SystemColour::Window:
    case SystemColour::ButtonFace:
      return 0xFFFFFF;
    case SystemColour::WindowText:
    case SystemColour::ButtonText:
      return 0x000000;
    case SystemColour::Highlight:
      return 0x37006E;
    case SystemColour::GrayText:
      return 0x600000;
    case SystemColour::HotLight:
      return 0x00009F;
    default:
      return 0x808080;
  }
}

// The style itself gives each of its roles; a system colour asked for in
// its look is a key it lacks.
std::uint32_t NoSystemColour(SystemColour c) {
  ADD_FAILURE() << "the style look asked for system colour " << static_cast<int>(c);
  return 0xFF00FF;
}

// The focus ring against what it is drawn on, in each look: at least 3:1,
// on a button in each of its states and on the form or a panel for a link.
TEST(ColourRolesTest, TheFocusRingStandsOutThreeToOneInEachLook) {
  const StyleSheet style = ProgramsStyle();
  ASSERT_EQ(style.name, u"Ruby Graphite");
  const struct {
    const char* look;
    bool high_contrast;
    const StyleSheet* sheet;
    SystemColours system;
  } looks[] = {
      {"Ruby Graphite", false, &style, NoSystemColour},
      {"High Contrast Black", true, &style, HighContrastBlack},
      {"High Contrast White", true, &style, HighContrastWhite},
  };
  const struct {
    ColourRole ring, on;
  } pairs[] = {
      {ColourRole::FocusRing, ColourRole::Face},      {ColourRole::FocusRing, ColourRole::Hot},
      {ColourRole::FocusRing, ColourRole::Pressed},   {ColourRole::LinkFocusRing, ColourRole::Form},
      {ColourRole::LinkFocusRing, ColourRole::Panel},
  };
  for (const auto& look : looks) {
    for (const auto& pair : pairs) {
      const std::uint32_t ring = RoleColour(pair.ring, look.high_contrast, look.sheet, look.system);
      const std::uint32_t on = RoleColour(pair.on, look.high_contrast, look.sheet, look.system);
      EXPECT_GE(ContrastRatio(ring, on), 3.0)
          << look.look << ": " << KeyOf(pair.ring) << " on " << KeyOf(pair.on) << std::hex << " ("
          << ring << " on " << on << ")";
    }
  }
}

// In high contrast every role is the system's, whatever the style says;
// without, the style's where it has the key and the system's where not.
TEST(ColourRolesTest, HighContrastTakesTheSystemsColoursTheStyleItsOwnAndTheSystemTheRest) {
  const StyleSheet sheet{u"Test", {{"form", 0x2B2B2B}, {"text", 0xE6E6E6}}};
  const auto system = [](SystemColour c) { return 0x010000u * static_cast<std::uint32_t>(c); };
  const struct {
    ColourRole role;
    bool high_contrast;
    const StyleSheet* style;
    std::uint32_t colour;
  } cases[] = {
      {ColourRole::Form, false, &sheet, 0x2B2B2B},
      {ColourRole::Form, true, &sheet, system(SystemColour::Window)},
      {ColourRole::Form, false, nullptr, system(SystemColour::ButtonFace)},
      {ColourRole::Text, true, &sheet, system(SystemColour::WindowText)},
      {ColourRole::ButtonText, false, &sheet, 0xE6E6E6},  // the same key as text
      {ColourRole::ButtonText, true, &sheet, system(SystemColour::ButtonText)},
      {ColourRole::Face, false, &sheet, system(SystemColour::ButtonFace)},  // a key it lacks
      {ColourRole::Link, true, &sheet, system(SystemColour::HotLight)},
      {ColourRole::DisabledText, true, &sheet, system(SystemColour::GrayText)},
      {ColourRole::Accent, true, &sheet, system(SystemColour::Highlight)},
      {ColourRole::FocusRing, true, &sheet, system(SystemColour::ButtonText)},
      {ColourRole::LinkFocusRing, true, &sheet, system(SystemColour::WindowText)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoleColour(c.role, c.high_contrast, c.style, system), c.colour)
        << KeyOf(c.role) << (c.high_contrast ? " in high contrast" : "")
        << (c.style ? "" : " without a style");
  }
}

}  // namespace
}  // namespace pagelift::gui

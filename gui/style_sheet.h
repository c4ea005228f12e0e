// Reading a style sheet: a style's name and its named colours.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pagelift::gui {

// A visual style as its resource describes it: a name and named colours,
// "key #RRGGBB" a line, the name as `name "Text"`; "#" at a line's start
// or after a blank begins a comment.
struct StyleSheet {
  std::u16string name;
  std::map<std::string, std::uint32_t> colours;  // 0xRRGGBB
};

// "#RRGGBB" as 0xRRGGBB; nothing for anything else.
std::optional<std::uint32_t> ParseHexColour(std::string_view text);

// Nothing when the text is not a style sheet or has no name.
std::optional<StyleSheet> ParseStyleSheet(std::string_view text);

// Whether two style names are the same, without regard to case.
bool SameStyleName(std::u16string_view a, std::u16string_view b);

}  // namespace pagelift::gui

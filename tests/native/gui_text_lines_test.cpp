// The lines a label's text takes: its own line breaks, and each line broken
// between words to the width it is drawn in.
#include "gui/text_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagelift::gui {
namespace {

// Each character is 10 pixels wide, a "W" 30: the lines follow the widths
// measured, not the number of characters.
int Measured(std::u16string_view text) {
  int width = 0;
  for (char16_t c : text) width += c == u'W' ? 30 : 10;
  return width;
}

TEST(TextLinesTest, TheTextsOwnLinesEachBrokenBetweenWordsToTheWidth) {
  const struct {
    const char* what;
    std::u16string text;
    std::optional<int> width;  // none: the label does not wrap
    std::vector<std::u16string> lines;
  } cases[] = {
      {"each kind of line break", u"a b\r\nc\nd\re", std::nullopt, {u"a b", u"c", u"d", u"e"}},
      {"a line longer than any width, unwrapped",
       u"aaaaaaaaaa bb",
       std::nullopt,
       {u"aaaaaaaaaa bb"}},
      {"words while they fit", u"aa bb cc", 60, {u"aa bb", u"cc"}},
      {"the spaces at a break dropped", u"aa   bb", 30, {u"aa", u"bb"}},
      // "aa bb " is 60 wide: a word joins with the space after it when
      // another word follows.
      {"a word that fits only without its space", u"aa bb cc", 55, {u"aa", u"bb cc"}},
      {"the last word needs no space after it", u"aa bb", 50, {u"aa bb"}},
      {"by width, not characters", u"WW a", 60, {u"WW", u"a"}},
      {"a word wider than the line", u"abcdefgh", 30, {u"abc", u"def", u"gh"}},
      {"a long word after a short one", u"ab abcdefg", 40, {u"ab", u"abcd", u"efg"}},
      {"one character at least", u"ab", 5, {u"a", u"b"}},
      {"empty lines kept", u"ab\r\n\r\ncd", 100, {u"ab", u"", u"cd"}},
      {"the spaces that open a line kept", u"  ab cd", 50, {u"  ab", u"cd"}},
      {"the spaces that end it dropped", u"ab  ", 100, {u"ab"}},
      {"an empty text", u"", 100, {u""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BreakLines(c.text, c.width, Measured), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace pagelift::gui

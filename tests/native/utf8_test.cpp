// The UTF-8 codec: well-formed text both ways, malformed bytes refused.
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace pagelift {
namespace {

// Each malformed byte becomes its own U+FFFD, not one for the whole broken sequence: E0 80 AF
// gives three. Decoding picks up again at the next byte, so in E2 82 `y` the two cut-off bytes are
// replaced and the `y` survives. The NUL row passes an explicit length of 3, since a plain literal
// would end at the NUL.
TEST(Utf8Test, DecodesWellFormedAndRefusesEachMalformedByte) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"empty", "", u""},
      {"ASCII", "Go!", u"Go!"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong slash", "\xC1\xAF", u"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"F5 lead", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"cut short at the end", "x\xE2\x82", u"x\uFFFD\uFFFD"},
      {"cut short by ASCII", "\xE2\x82y", u"\uFFFD\uFFFDy"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
}

// A surrogate without its partner has no UTF-8 form, so it is written as EF BF BD, the encoding of
// U+FFFD.
TEST(Utf8Test, EncodesAndRoundTripsWithLoneSurrogatesReplaced) {
  const struct {
    const char* what;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"ASCII", u"Save As", "Save As"},
      {"Latin-1", u"\u00C9t\u00E9", "\xC3\x89t\xC3\xA9"},
      {"euro", u"\u20AC", "\xE2\x82\xAC"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high", u"a\xD800z", "a\xEF\xBF\xBDz"},
      {"lone low", u"\xDC00", "\xEF\xBF\xBD"},
      {"high at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.what;
    // The round trip starts from the bytes because a replaced surrogate cannot be recovered,
    // whereas EF BF BD decodes to U+FFFD and encodes to itself.
    EXPECT_EQ(ToUtf8(FromUtf8(c.bytes)), c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace pagelift

// The error box's texts: its title from the program file, a message as a sentence.
#include "gui/error_text.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace pagelift::gui {
namespace {

// Checks the error box's two texts against tables of inputs. A title loses its folders, dots in
// them included, and is cut at the file name's first dot; its first letter stays and the rest are
// lowered, so pageLift.v2.exe gives pagelift.
TEST(ErrorTextTest, TitleFromTheProgramFile) {
  const struct {
    const char16_t* exe;
    const char16_t* title;
  } cases[] = {
      {u"C:\\Program Files\\Pagelift\\Pagelift.exe", u"Pagelift"},
      {u"C:\\x\\PAGELIFT.EXE", u"Pagelift"},
      {u"C:\\x\\pageLift.v2.exe", u"pagelift"},
      {u"Z:/tmp/Pagelift", u"Pagelift"},
      {u"C:\\x.y\\\u00C9T\u00C9.exe", u"\u00C9t\u00E9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitleFor(c.exe), c.title) << ToUtf8(c.exe);
}

// Character codes decide, not grammar: comma, hyphen and closing bracket sort below the full stop
// and get none, while a question mark sorts above it and gains one. An empty message stays empty.
TEST(ErrorTextTest, AFullStopUnlessTheLastCharacterIsOneOrSortsBelow) {
  const struct {
    const char16_t* message;
    const char16_t* shown;
  } cases[] = {
      {u"The specified path is too long", u"The specified path is too long."},
      {u"'X' is not a valid integer value", u"'X' is not a valid integer value."},
      {u"Done.", u"Done."},
      {u"Really!", u"Really!"},
      {u"Trailing space ", u"Trailing space "},
      {u"Comma,", u"Comma,"},
      {u"Dash-", u"Dash-"},
      {u"Question?", u"Question?."},
      {u"Closing)", u"Closing)"},
      {u"Digit 7", u"Digit 7."},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(AsSentence(c.message), c.shown) << ToUtf8(c.message);
}

}  // namespace
}  // namespace pagelift::gui

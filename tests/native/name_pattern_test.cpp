// Matching a file name against a wildcard pattern, and the PDF files' pattern.
#include "listing/name_pattern.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace pagelift {
namespace {

// The whole name has to fit the pattern, so ".pdf" passes with nothing before the dot.
TEST(NamePatternTest, PdfNamesMatchOnTheWholeNameIgnoringAsciiCase) {
  for (const char16_t* name : {u"report.pdf", u"REPORT.PDF", u"x.Pdf", u".pdf", u"a.pdf.pdf",
                               u"\u00E9t\u00E9.PDF", u"a b.pdf"}) {
    EXPECT_TRUE(MatchesPattern(name, kPdfPattern)) << ToUtf8(name);
  }
  // Folding covers ASCII letters only, so the letter U+00F0 does not pass for a "d", and a
  // trailing space counts as a character.
  for (const char16_t* name : {u"x.pdfx", u"x.pdf.bak", u"xpdf", u"pdf", u"", u"x.pdf ",
                               u"x.p\u00F0f", u"x.pd", u"x\u0130.pdg"}) {
    EXPECT_FALSE(MatchesPattern(name, kPdfPattern)) << ToUtf8(name);
  }
}

TEST(NamePatternTest, StarsBacktrack) {
  // The first "bc" leaves "bc" over, so the star has to give up that match and take more.
  EXPECT_TRUE(MatchesPattern(u"abcbc", u"a*bc"));
  EXPECT_TRUE(MatchesPattern(u"ab", u"a*b*"));
  EXPECT_TRUE(MatchesPattern(u"", u"*"));
  EXPECT_TRUE(MatchesPattern(u"x.pdf.pdf", u"*.pdf"));
  EXPECT_FALSE(MatchesPattern(u"abcb", u"a*bc"));
  EXPECT_FALSE(MatchesPattern(u"", u"*.pdf"));
  // The question mark is in the name, not the pattern, and equals only itself.
  EXPECT_FALSE(MatchesPattern(u"a?c", u"abc"));
}

}  // namespace
}  // namespace pagelift

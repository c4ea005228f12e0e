// Base names, viewer titles and settle times from a file's path and size.
#include "run/file_names.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/utf8.h"

namespace pagelift {
namespace {

TEST(FileNamesTest, BaseNamesAndTitles) {
  const struct {
    const char16_t* path;
    const char16_t* base;
    const char16_t* title;
  } cases[] = {
      {u"C:\\docs\\Report.pdf", u"Report", u"Report"},
      {u"C:\\docs\\Report.PDF", u"Report", u"Report"},
      {u"C:\\docs\\a.pdf.pdf", u"a", u"a"},
      {u"C:\\docs\\a.pdf.PDF", u"a.pdf", u"a.pdf"},
      {u"C:\\docs\\plan.pdf.final.pdf", u"plan.final", u"plan.final"},
      {u"C:\\docs\\x.pdfpdf.pdf", u"xpdf", u"xpdf"},  // "pdf.pdf" is not ".pdf" twice
      {u"C:\\docs.d\\noext", u"noext", u"noext"},     // the last "." is before the "\"
      {u"C:a.pdf", u"a", u"a"},                       // after a drive's colon
      {u"a.pdf", u"a", u"a"},
      {u"C:\\docs\\.pdf", u"", u".pdf"},  // an empty base name is awaited by its whole name
      {u"C:\\docs\\.pdf.pdf", u"", u".pdf.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(BaseNameOf(c.path)), ToUtf8(c.base)) << ToUtf8(c.path);
    EXPECT_EQ(ToUtf8(ViewerTitleOf(c.path)), ToUtf8(c.title)) << ToUtf8(c.path);
  }
}

TEST(FileNamesTest, SettleTimes) {
  const struct {
    std::int64_t size;
    std::int32_t ms;
  } cases[] = {
      {-1, 1500},         {0, 1500},          {1, 1500},
      {3'000'000, 1500},  {3'000'001, 1501},  {3'002'000, 1501},
      {10'000'000, 5000}, {10'000'001, 5001}, {std::int64_t{1} << 62, 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(SettleTimeMs(c.size), c.ms) << c.size;
}

}  // namespace
}  // namespace pagelift

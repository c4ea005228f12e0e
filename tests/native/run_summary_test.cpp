// The box at the end of a run: sizes as Explorer shows them, and the whole
// text for runs that re-saved everything, some or nothing, or were cancelled.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "run/run_summary.h"

namespace pagelift {
namespace {

// Units step by 1024, not 1000. The 64-bit type matters in the rows below: 5 * kGB and 1024 * kGB
// both exceed 32 bits.
constexpr std::int64_t kKB = 1024;
constexpr std::int64_t kMB = 1024 * kKB;
constexpr std::int64_t kGB = 1024 * kMB;

// The unit is the largest one that fits at least once, and the value then gets two decimals below
// 10, one below 100 and none from there up. So 10 * kKB - 1 is 9.999 KB and reads 9.99, while kMB
// - 1 is 1023.999 KB and keeps all four whole digits rather than becoming 1.00 MB. INT64_MAX lies
// one byte short of 8 EB, hence 7.99, and a negative size reads as zero.
TEST(RunSummaryTest, SizesKeepThreeDigitsCutNotRoundedAtEveryUnit) {
  const struct {
    std::int64_t bytes;
    char16_t point;
    // The gap before the unit is a no-break space, written as an escape because a plain space
    // would look the same here and fail the comparison.
    const char* text;
  } cases[] = {
      {0, u'.', "0\u00A0bytes"},
      {1023, u'.', "1023\u00A0bytes"},
      {kKB, u'.', "1.00\u00A0KB"},
      {kKB + kKB / 2 - 1, u'.', "1.49\u00A0KB"},  // 1.4990: cut, not rounded up
      {10 * kKB - 1, u'.', "9.99\u00A0KB"},
      {10 * kKB, u'.', "10.0\u00A0KB"},
      {100 * kKB - 1, u'.', "99.9\u00A0KB"},
      {100 * kKB, u'.', "100\u00A0KB"},
      {kMB - 1, u'.', "1023\u00A0KB"},
      {kMB, u'.', "1.00\u00A0MB"},
      {48 * kMB + 629146, u'.', "48.6\u00A0MB"},
      {kGB - 1, u'.', "1023\u00A0MB"},
      {kGB, u'.', "1.00\u00A0GB"},
      {5 * kGB / 2, u',', "2,50\u00A0GB"},  // the user's decimal point
      {1024 * kGB, u'.', "1.00\u00A0TB"},
      {INT64_MAX, u'.', "7.99\u00A0EB"},
      {-5, u'.', "0\u00A0bytes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(ByteSizeText(c.bytes, c.point)), c.text) << c.bytes;
  }
}

// Sizes are cut but the per cent is not: 50960794 to 32715572 bytes is 35.8% less and reads 36%. A
// change of 0.001% reads "less than 1%", and growth from zero bytes, which has no percentage,
// reads only "larger". With nothing re-saved the sizes are left out altogether.
TEST(RunSummaryTest, TheTextSaysWhatWasReSavedWhatItWeighsAndWhatWasNot) {
  // The expected texts below spell these paths out again, so a path changed here must change there
  // too.
  const std::u16string a = u"C:\\docs\\a.pdf";
  const std::u16string b = u"C:\\docs\\b.pdf";
  const std::u16string third = u"C:\\docs\\c.pdf";
  const struct {
    const char* name = nullptr;
    // Filled by position, so the order of RunTally's members matters: several neighbours are plain
    // numbers, and swapping them could still compile. The second number is the total after "of",
    // and the first less the second is what was left unopened: {5, 2, 2, ...} gives "2 of 2" and 3
    // files left.
    RunTally tally;
    // The noun follows the total and the verb the count, as in "1 of 3 PDF files was"; "0 of 1 PDF
    // file was" stays singular. Remarks on the run follow on single line breaks, and a blank line
    // sets off the list of paths.
    const char* text = nullptr;
  } cases[] = {
      {"all re-saved, smaller",
       {12, 12, 12, 48 * kMB + 629146, 31 * kMB + 209716, {}, 0, {}, {}, {}},
       "12 of 12 PDF files were re-saved: 48.6\u00A0MB before, 31.2\u00A0MB now, 36% smaller."},
      {"all re-saved, larger (the test viewer appends a line)",
       {3, 3, 3, 3000, 3060, {}, 0, {}, {}, {}},
       "3 of 3 PDF files were re-saved: 2.92\u00A0KB before, 2.98\u00A0KB now, 2% larger."},
      {"the same size, a new time",
       {1, 1, 1, 500, 500, {}, 0, {}, {}, {}},
       "1 of 1 PDF file was re-saved: 500\u00A0bytes before, 500\u00A0bytes now, the same size."},
      {"a change too small for a whole per cent",
       {1, 1, 1, 100000, 100001, {}, 0, {}, {}, {}},
       "1 of 1 PDF file was re-saved: 97.6\u00A0KB before, 97.6\u00A0KB now, less than 1% larger."},
      {"an empty file that grew",
       {1, 1, 1, 0, 10, {}, 0, {}, {}, {}},
       "1 of 1 PDF file was re-saved: 0\u00A0bytes before, 10\u00A0bytes now, larger."},
      {"some not re-saved",
       {3, 3, 1, 2048, 1024, {a, b}, 0, {}, {}, {}},
       "1 of 3 PDF files was re-saved: 2.00\u00A0KB before, 1.00\u00A0KB now, 50% smaller.\n\n"
       "2 of 3 PDF files were not re-saved:\nC:\\docs\\a.pdf\nC:\\docs\\b.pdf"},
      {"none re-saved",
       {1, 1, 0, 0, 0, {a}, 0, {}, {}, {}},
       "0 of 1 PDF file was re-saved.\n\n1 of 1 PDF file was not re-saved:\nC:\\docs\\a.pdf"},
      {"canceled with files left",
       {5, 2, 2, 4096, 2048, {}, 0, {}, {}, {}},
       "2 of 2 PDF files were re-saved: 4.00\u00A0KB before, 2.00\u00A0KB now, 50% smaller.\n"
       "The run was canceled with 3 files left unopened."},
      {"canceled with one file left, one not re-saved",
       {3, 2, 1, 1000, 900, {b}, 0, {}, {}, {}},
       "1 of 2 PDF files was re-saved: 1000\u00A0bytes before, 900\u00A0bytes now, 10% smaller.\n"
       "The run was canceled with 1 file left unopened.\n\n"
       "1 of 2 PDF files was not re-saved:\nC:\\docs\\b.pdf"},
      {"stopped without a viewer, with the windows that came up instead",
       {10, 3, 0, 0, 0, {a, b, third}, 3, {u"Quarterly figures - Viewer", u"Notes"}, {}, {}},
       "0 of 3 PDF files were re-saved.\n"
       "The run stopped after 3 files in a row for which no viewer window came up, with 7 files "
       "left unopened.\n"
       "Windows that came up instead: \u201CQuarterly figures - Viewer\u201D, "
       "\u201CNotes\u201D.\n\n"
       "3 of 3 PDF files were not re-saved:\nC:\\docs\\a.pdf\nC:\\docs\\b.pdf\nC:\\docs\\c.pdf"},
      {"stopped without a viewer, nothing came up",
       {4, 3, 0, 0, 0, {a, b, third}, 3, {}, {}, {}},
       "0 of 3 PDF files were re-saved.\n"
       "The run stopped after 3 files in a row for which no viewer window came up, with 1 file "
       "left unopened.\n"
       "No window came up at all: check that a PDF viewer is set to open PDF files.\n\n"
       "3 of 3 PDF files were not re-saved:\nC:\\docs\\a.pdf\nC:\\docs\\b.pdf\nC:\\docs\\c.pdf"},
      {"windows that would not close",
       {2, 2, 1, 100, 90, {b}, 0, {}, {u"Splash"}, {}},
       "1 of 2 PDF files was re-saved: 100\u00A0bytes before, 90\u00A0bytes now, 10% smaller.\n"
       "These windows would not close: \u201CSplash\u201D.\n\n"
       "1 of 2 PDF files was not re-saved:\nC:\\docs\\b.pdf"},
      {"viewers left open with their question before closing",
       {3, 3, 1, 100, 90, {a, b}, 0, {}, {}, {u"a.pdf - Viewer", u"b.pdf - Viewer"}},
       "1 of 3 PDF files was re-saved: 100\u00A0bytes before, 90\u00A0bytes now, 10% smaller.\n"
       "Left open: \u201Ca.pdf - Viewer\u201D, \u201Cb.pdf - Viewer\u201D, which asked before "
       "closing.\n\n"
       "2 of 3 PDF files were not re-saved:\nC:\\docs\\a.pdf\nC:\\docs\\b.pdf"},
  };
  for (const auto& c : cases) {
    // The decimal point is passed in, so the expected texts hold whatever the regional settings of
    // the machine.
    EXPECT_EQ(ToUtf8(RunSummaryMessage(c.tally, u'.')), c.text) << c.name;
  }
}

// The warning names twenty paths; from the twenty-first on it counts them.
TEST(RunSummaryTest, TheWarningNamesTwentyPathsAndCountsTheRest) {
  const struct {
    std::size_t paths;
    const char* tail;  // after the twentieth path, or after the last
  } cases[] = {{19, ""}, {20, ""}, {21, "\nand 1 more."}, {22, "\nand 2 more."}};
  for (const auto& c : cases) {
    std::vector<std::u16string> paths;
    std::u16string named;
    // Counting from 1 makes the number in a file's name its place in the list, so n20.pdf is the
    // last one named.
    for (std::size_t i = 1; i <= c.paths; ++i) {
      const std::string digits = std::to_string(i);
      // The digits are plain ASCII, so widening them one by one to char16_t gives the right text.
      paths.push_back(u"C:\\t\\n" + std::u16string(digits.begin(), digits.end()) + u".pdf");
      // Every path goes into the input but only the first twenty into the expected text. With 21
      // paths, n21.pdf appears nowhere and the tail "and 1 more." stands for it.
      if (i <= 20) named += u"\n" + paths.back();
    }
    // The total passed equals the number of paths, so the heading reads "21 of 21".
    EXPECT_EQ(ToUtf8(NotResavedMessage(c.paths, paths)),
              std::to_string(c.paths) + " of " + std::to_string(c.paths) +
                  " PDF files were not re-saved:" + ToUtf8(named) + c.tail)
        << c.paths << " paths";
  }
}

// A file the shell could not open is named with why: a path longer than the
// shell takes is said so whatever the code, anything else in the system's
// words without their full stop.
TEST(RunSummaryTest, AFileTheShellCouldNotOpenIsNamedWithWhy) {
  const std::u16string longest(259, u'd');  // the shell's most, its closing null aside
  // One character past the limit, which is enough for the length to outweigh the error code: the
  // row with error 3 still reads "the path is too long". Behind the long-path prefix the same name
  // keeps the system's words.
  const std::u16string longer(260, u'd');
  const struct {
    const char* name;
    std::u16string path;
    // Decides the wording in two cases: 206 means too long even for the short C:\a.pdf, and with
    // an empty message the number itself is shown, as in "error 1234".
    std::uint32_t error;
    std::u16string message;
    std::u16string line;
  } cases[] = {
      {"a path too long", longer, 3, u"The system cannot find the path specified.",
       longer + u" (could not be opened: the path is too long)"},
      {"the system's word for a name too long", u"C:\\a.pdf", 206,
       u"The filename or extension is too long.",
       u"C:\\a.pdf (could not be opened: the path is too long)"},
      {"the longest path the shell takes", longest, 2,
       u"The system cannot find the file specified.",
       longest + u" (could not be opened: The system cannot find the file specified)"},
      {"a long path with the long-path prefix", u"\\\\?\\" + longer, 5, u"Access is denied.",
       u"\\\\?\\" + longer + u" (could not be opened: Access is denied)"},
      {"no program for PDF files", u"C:\\a.pdf", 1155,
       u"No application is associated with the specified file for this operation.",
       u"C:\\a.pdf (could not be opened: No application is associated with the specified file "
       u"for this operation)"},
      {"no message at all", u"C:\\a.pdf", 1234, u"",
       u"C:\\a.pdf (could not be opened: error 1234)"},
  };
  for (const auto& c : cases) {
    // Three rows share the path C:\a.pdf, so the row's name is what tells them apart in a failure.
    EXPECT_EQ(ToUtf8(NotOpenedLine(c.path, c.error, c.message)), ToUtf8(c.line)) << c.name;
  }
}

}  // namespace
}  // namespace pagelift

// What the box at the end of a run says: how many of the files it opened
// were re-saved and what they weighed before and weigh now, which were not,
// and how many a cancel left unopened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pagelift {

// A run's files as its end finds them.
struct RunTally {
  std::size_t listed = 0;  // the files the listing gave
  std::size_t opened = 0;
  std::size_t resaved = 0;
  // The re-saved files' sizes, summed: before each was opened, and at the end.
  std::int64_t size_before = 0;
  std::int64_t size_now = 0;
  // The opened files that are as they were, or cannot be read, in order.
  std::vector<std::u16string> not_resaved;
  // The run stopped after so many files in a row without a viewer (0: it
  // did not), and the titles of the windows that came up for them instead.
  int stopped_without_viewer = 0;
  std::vector<std::u16string> came_up;
  // Windows that files without a viewer left behind and that would not
  // close when asked.
  std::vector<std::u16string> left_open;
  // Viewers left open because they asked before closing and their file was
  // not re-saved.
  std::vector<std::u16string> left_with_question;
  // Files that the viewer's pace left not re-saved, which had a second turn
  // at the fixed pace.
  std::size_t second_turns = 0;
};

// A size as Explorer shows it: "1023 bytes", then "1.00 KB" to "1023 KB",
// "1.00 MB" and on to EB, three digits kept and the rest cut, not rounded,
// with the user's decimal point and a no-break space before the unit.
std::u16string ByteSizeText(std::int64_t bytes, char16_t decimal_point);

// "1 of 1 PDF file was", "2 of 3 PDF files were": the noun as the whole
// count asks, the verb as the first.
std::u16string OfPdfFiles(std::size_t count, std::size_t of);

// "12 of 12 PDF files were re-saved: 48.6 MB before, 31.2 MB now, 36%
// smaller.", each figure and its unit joined by a no-break space; then how
// many files needed a second turn at the fixed pace; then what
// a cancel or a stop for want of a viewer left unopened, the windows that
// would not close, the viewers left open with their question before closing,
// then the files not re-saved as the warning names them.
std::u16string RunSummaryMessage(const RunTally& tally, char16_t decimal_point);

// "3 of 140 PDF files were not re-saved:" and the paths, one a line, at
// most 20 and then "and N more.".
std::u16string NotResavedMessage(std::size_t opened, const std::vector<std::u16string>& paths);

// How a file the shell could not open is named among those not re-saved:
// "C:\Scans\a.pdf (could not be opened: the path is too long)" for a path
// longer than the shell takes, else with the system's message for `error`
// (its full stop left out).
std::u16string NotOpenedLine(const std::u16string& path, std::uint32_t error,
                             const std::u16string& message);

}  // namespace pagelift

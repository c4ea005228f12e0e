// The question before a run's first file: how many PDF files, where, and
// the two paces the run can take with about how long each takes; and what
// a folder without PDF files gets instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pagelift {

// What the question before a run shows: its text, and the texts of the
// two answers that start the run, one for each pace. An answer's first line
// names its pace and the time the run takes at it; a second line, after a
// '\n', says what the pace waits for. Cancel is the third answer, and the
// default.
struct RunOffer {
  std::u16string question;
  std::u16string viewers_pace;
  std::u16string fixed_pace;
};

// A count with the user's thousands separator: "1,248".
std::u16string GroupedNumber(std::uint64_t n, char16_t thousands_separator);

// "about 3 hours 30 minutes", "about 1 hour", "about 12 minutes", "about 10
// seconds": to the nearest minute from an hour on, to the nearest second
// below a minute.
std::u16string AboutHowLong(std::int64_t ms);

// "Re-save 1,248 PDF files in C:\Scans and its sub-folders? Each file is
// opened in your PDF viewer and saved over itself."
std::u16string RunQuestion(std::size_t files, const std::u16string& folder,
                           char16_t thousands_separator);

// The question with its two answers: "At the viewer's pace, about 25
// minutes" (`viewers_ms`) and "At a fixed pace, about 3 hours 30 minutes"
// (`fixed_ms`), each with its second line.
RunOffer OfferRun(std::size_t files, const std::u16string& folder, std::int64_t viewers_ms,
                  std::int64_t fixed_ms, char16_t thousands_separator);

// "C:\Scans and its sub-folders hold no PDF files."
std::u16string NoPdfFilesText(const std::u16string& folder);

}  // namespace pagelift

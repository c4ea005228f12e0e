// The question before a run's first file with its two answers, and the
// word for a folder without PDF files.
#include "run/run_question.h"

#include <string>

#include "base/decimal_text.h"

namespace pagelift {
namespace {

std::u16string Counted(std::uint64_t n, const char16_t* one, const char16_t* many) {
  return DecimalText(n) + u" " + (n == 1 ? one : many);
}

}  // namespace

std::u16string GroupedNumber(std::uint64_t n, char16_t thousands_separator) {
  const std::u16string digits = DecimalText(n);
  std::u16string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: in 1248 that is
    // before the 2, giving "1,248". The test on i keeps 248 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += thousands_separator;
    grouped += digits[i];
  }
  return grouped;
}

std::u16string AboutHowLong(std::int64_t ms) {
  // A negative time counts as zero and reads "about 0 seconds".
  const std::uint64_t clamped = ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
  const std::uint64_t seconds = (clamped + 500) / 1000;
  if (seconds < 60) return u"about " + Counted(seconds, u"second", u"seconds");
  // Rounded from the milliseconds again, since rounding the rounded seconds could go up twice:
  // 89,500 ms is 1 minute here, but 90 seconds would make 2. 59,500 ms, already 60 seconds above,
  // arrives here and reads "about 1 minute".
  const std::uint64_t minutes = (clamped + 30'000) / 60'000;
  if (minutes < 60) return u"about " + Counted(minutes, u"minute", u"minutes");
  std::u16string text = u"about " + Counted(minutes / 60, u"hour", u"hours");
  // A full hour drops its minutes: 210 minutes give "3 hours 30 minutes", 180 just "3 hours".
  if (minutes % 60 != 0) text += u" " + Counted(minutes % 60, u"minute", u"minutes");
  return text;
}

std::u16string RunQuestion(std::size_t files, const std::u16string& folder,
                           char16_t thousands_separator) {
  return u"Re-save " + GroupedNumber(files, thousands_separator) +
         (files == 1 ? u" PDF file in " : u" PDF files in ") + folder +
         u" and its sub-folders? Each file is opened in your PDF viewer and saved over itself.";
}

RunOffer OfferRun(std::size_t files, const std::u16string& folder, std::int64_t viewers_ms,
                  std::int64_t fixed_ms, char16_t thousands_separator) {
  return {RunQuestion(files, folder, thousands_separator),
          u"At the viewer's pace, " + AboutHowLong(viewers_ms) +
              u"\nEach step goes on once the viewer is ready for it, never later than at the "
              u"fixed pace. A file found not re-saved is done again at the fixed pace.",
          u"At a fixed pace, " + AboutHowLong(fixed_ms) +
              u"\nEach step waits its whole pause, however quick the viewer is."};
}

std::u16string NoPdfFilesText(const std::u16string& folder) {
  return folder + u" and its sub-folders hold no PDF files.";
}

}  // namespace pagelift

// The text of the box at the end of a run.
#include "run/run_summary.h"

#include <string_view>

#include "base/decimal_text.h"

namespace pagelift {
namespace {

// A figure and its unit stay on one line.
constexpr char16_t kNoBreakSpace = u'\u00A0';

// The change from `before` to `now` in whole per cent, rounded; a change
// that rounds to nothing is said as "less than 1".
std::u16string PerCent(std::int64_t before, std::int64_t now) {
  // The larger minus the smaller, as the result is unsigned; the caller picks "smaller" or
  // "larger". `before` must be above zero, since it divides below, and RunSummaryMessage handles
  // the other case itself.
  const std::uint64_t change =
      static_cast<std::uint64_t>(now > before ? now - before : before - now);
  // Half of `before` is added so that the cut rounds to the nearest: 300 to 299 bytes gives (100 +
  // 150) / 300, cut to 0, hence "less than 1%"; 200 to 199 gives 1%. Floating point keeps the
  // product with 100 from overflowing 64 bits.
  const auto whole = static_cast<std::uint64_t>(
      (static_cast<long double>(change) * 100 + static_cast<long double>(before) / 2) /
      static_cast<long double>(before));
  return whole == 0 ? u"less than 1%" : DecimalText(whole) + u"%";
}

// "A", "B": each title whole, in the box's own quotation marks.
std::u16string QuotedList(const std::vector<std::u16string>& titles) {
  std::u16string text;
  for (const std::u16string& title : titles) {
    if (!text.empty()) text += u", ";
    text += u"\u201C" + title + u"\u201D";
  }
  return text;
}

// The paths a warning names at most.
constexpr std::size_t kPathsShown = 20;

// The longest path the shell opens, its closing null included, and the
// system's word for a longer one; a path with the long-path prefix has no
// such limit.
constexpr std::size_t kShellMaxPath = 260;
constexpr std::uint32_t kErrorFilenameExcedRange = 206;
constexpr std::u16string_view kLongPathPrefix = u"\\\\?\\";

}  // namespace

std::u16string ByteSizeText(std::int64_t bytes, char16_t decimal_point) {
  const std::uint64_t size = bytes < 0 ? 0 : static_cast<std::uint64_t>(bytes);
  if (size < 1024) return DecimalText(size) + kNoBreakSpace + (size == 1 ? u"byte" : u"bytes");
  static constexpr const char16_t* kUnits[] = {u"KB", u"MB", u"GB", u"TB", u"PB", u"EB"};
  int unit = 0;
  std::uint64_t scale = 1024;
  // Moves up a unit while the whole part would need 1024 or more, so 1,048,575 bytes stay "1023
  // KB". The bound on `unit` ends it at EB, where `scale` is 2^60 and still fits.
  while (unit + 1 < 6 && size / scale >= 1024) {
    scale *= 1024;
    ++unit;
  }
  // The whole units and the first two digits after the point, cut.
  const std::uint64_t whole = size / scale;
  // The remainder times 100 can pass 64 bits at the EB scale, hence long double. For 1,536 bytes
  // the remainder 512 gives 50, so "1.50 KB".
  const auto hundredths = static_cast<std::uint64_t>(static_cast<long double>(size % scale) * 100 /
                                                     static_cast<long double>(scale));
  std::u16string text = DecimalText(whole);
  // Fewer decimals as the whole part grows keeps three digits: 15,974 bytes have hundredths of 59
  // and show as "15.5 KB", the 9 dropped; from 100 on there is no decimal point.
  if (whole < 10) {
    text += decimal_point;
    text += static_cast<char16_t>(u'0' + hundredths / 10);
    text += static_cast<char16_t>(u'0' + hundredths % 10);
  } else if (whole < 100) {
    text += decimal_point;
    text += static_cast<char16_t>(u'0' + hundredths / 10);
  }
  return text + kNoBreakSpace + kUnits[unit];
}

std::u16string OfPdfFiles(std::size_t count, std::size_t of) {
  // Zero takes its verb from the total: "0 of 1 PDF file was", but "0 of 3 PDF files were".
  const bool one = count == 1 || (count == 0 && of == 1);
  return DecimalText(count) + u" of " + DecimalText(of) + (of == 1 ? u" PDF file" : u" PDF files") +
         (one ? u" was" : u" were");
}

std::u16string RunSummaryMessage(const RunTally& tally, char16_t decimal_point) {
  std::u16string text = OfPdfFiles(tally.resaved, tally.opened) + u" re-saved";
  if (tally.resaved > 0) {
    text += u": " + ByteSizeText(tally.size_before, decimal_point) + u" before, " +
            ByteSizeText(tally.size_now, decimal_point) + u" now, ";
    if (tally.size_now == tally.size_before) {
      text += u"the same size.";
    } else if (tally.size_before <= 0) {
      text += u"larger.";
    } else {
      text += PerCent(tally.size_before, tally.size_now) +
              (tally.size_now < tally.size_before ? u" smaller." : u" larger.");
    }
  } else {
    text += u".";
  }
  if (tally.second_turns > 0) {
    text += u"\n" + DecimalText(tally.second_turns) +
            (tally.second_turns == 1 ? u" file needed" : u" files needed") +
            u" a second turn at the fixed pace.";
  }
  if (tally.opened < tally.listed) {
    const std::size_t left = tally.listed - tally.opened;
    const std::u16string unopened =
        DecimalText(left) + (left == 1 ? u" file left unopened." : u" files left unopened.");
    if (tally.stopped_without_viewer > 0) {
      text += u"\nThe run stopped after " + DecimalText(tally.stopped_without_viewer) +
              u" files in a row for which no viewer window came up, with " + unopened;
      text += tally.came_up.empty()
                  ? u"\nNo window came up at all: check that a PDF viewer is set to open PDF "
                    u"files."
                  : u"\nWindows that came up instead: " + QuotedList(tally.came_up) + u".";
    } else {
      text += u"\nThe run was canceled with " + unopened;
    }
  }
  if (!tally.left_open.empty()) {
    text += u"\nThese windows would not close: " + QuotedList(tally.left_open) + u".";
  }
  if (!tally.left_with_question.empty()) {
    text +=
        u"\nLeft open: " + QuotedList(tally.left_with_question) + u", which asked before closing.";
  }
  if (!tally.not_resaved.empty()) {
    text += u"\n\n" + NotResavedMessage(tally.opened, tally.not_resaved);
  }
  return text;
}

std::u16string NotResavedMessage(std::size_t opened, const std::vector<std::u16string>& paths) {
  std::u16string text = OfPdfFiles(paths.size(), opened) + u" not re-saved:";
  // Two bounds, for a short list and for the limit: 23 paths give 20 lines and then "and 3 more.".
  for (std::size_t i = 0; i < paths.size() && i < kPathsShown; ++i) text += u"\n" + paths[i];
  if (paths.size() > kPathsShown) {
    text += u"\nand " + DecimalText(paths.size() - kPathsShown) + u" more.";
  }
  return text;
}

std::u16string NotOpenedLine(const std::u16string& path, std::uint32_t error,
                             const std::u16string& message) {
  const bool too_long = error == kErrorFilenameExcedRange ||
                        (path.size() >= kShellMaxPath && !path.starts_with(kLongPathPrefix));
  std::u16string reason = too_long ? u"the path is too long" : message;
  while (!reason.empty() && (reason.back() == u'.' || reason.back() == u' ')) reason.pop_back();
  if (reason.empty()) reason = u"error " + DecimalText(error);
  return path + u" (could not be opened: " + reason + u")";
}

}  // namespace pagelift

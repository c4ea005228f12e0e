// Breaking a label's text into the lines it takes.
#include "gui/text_lines.h"

#include <cstddef>

namespace pagelift::gui {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

// The text's own lines, without their line breaks.
std::vector<std::u16string_view> OwnLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find_first_of(u"\r\n", from);
    if (end == kNone) {
      lines.push_back(text.substr(from));
      return lines;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
}

// The longest start of `word` that fits, one character at least.
std::size_t FittingPart(std::u16string_view word, int width, const TextWidth& width_of) {
  std::size_t n = 1;
  while (n < word.size() && width_of(word.substr(0, n + 1)) <= width) ++n;
  return n;
}

// The end of the word that begins at or after `from`: spaces before it are
// its own.
std::size_t WordEnd(std::u16string_view line, std::size_t from) {
  const std::size_t word = line.find_first_not_of(u' ', from);
  const std::size_t end = word == kNone ? kNone : line.find(u' ', word);
  return end == kNone ? line.size() : end;
}

// Where the spaces after a word's end at `end` end, when another word
// follows them; `end` itself when none does.
std::size_t WithSpacesAfter(std::u16string_view line, std::size_t end) {
  const std::size_t word = line.find_first_not_of(u' ', end);
  return word == kNone ? end : word;
}

// One of the text's own lines broken to `width`, added to `lines`. A word
// joins the line when it fits with the spaces after it, as the system's own
// text drawing breaks: a line never ends a space short of its width.
void BreakLine(std::u16string_view line, int width, const TextWidth& width_of,
               std::vector<std::u16string>& lines) {
  std::size_t start = 0;               // of the line being filled
  std::size_t end = WordEnd(line, 0);  // of its last word
  for (;;) {
    while (width_of(line.substr(start, end - start)) > width) {
      const std::size_t part = FittingPart(line.substr(start, end - start), width, width_of);
      if (start + part >= end) break;
      lines.emplace_back(line.substr(start, part));
      start += part;
    }
    std::size_t word = kNone;
    for (;;) {
      word = line.find_first_not_of(u' ', end);
      if (word == kNone) {
        lines.emplace_back(line.substr(start, end - start));
        return;
      }
      const std::size_t next = WordEnd(line, word);
      if (width_of(line.substr(start, WithSpacesAfter(line, next) - start)) > width) break;
      end = next;
    }
    lines.emplace_back(line.substr(start, end - start));
    start = word;
    end = WordEnd(line, word);
  }
}

}  // namespace

std::vector<std::u16string> BreakLines(std::u16string_view text, std::optional<int> width,
                                       const TextWidth& width_of) {
  std::vector<std::u16string> lines;
  for (std::u16string_view line : OwnLines(text)) {
    if (width) {
      BreakLine(line, *width, width_of, lines);
    } else {
      lines.emplace_back(line);
    }
  }
  return lines;
}

}  // namespace pagelift::gui

// The lines a label's text takes: one for each of its own lines, and, in a
// label that wraps, each of those broken between words where the next word
// would not fit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagelift::gui {

// The width a piece of text takes, in pixels.
using TextWidth = std::function<int(std::u16string_view)>;

// The lines of `text`: its own lines end at "\r\n", "\n" or "\r". With a
// `width`, each is broken at the spaces before the first word that would
// take it, with the spaces after that word when another follows, beyond
// that width as `width_of` measures it; the spaces at a break are dropped.
// A word wider than a whole line is broken after the last character that
// fits, and a line holds one character at least. An empty text, like an
// empty line, is one empty line.
std::vector<std::u16string> BreakLines(std::u16string_view text, std::optional<int> width,
                                       const TextWidth& width_of);

}  // namespace pagelift::gui

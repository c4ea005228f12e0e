// UTF-8 and UTF-16, both ways.
#pragma once

#include <string>
#include <string_view>

namespace pagelift {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16. Every byte that does not begin a well-formed sequence
// becomes one U+FFFD: overlong forms, encoded surrogates, values above
// U+10FFFF and sequences cut short are refused, so no text can smuggle in
// a NUL or a path separator in disguise.
std::u16string FromUtf8(std::string_view text);

}  // namespace pagelift

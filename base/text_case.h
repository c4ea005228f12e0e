// ASCII and Latin-1 case folding of UTF-16 code units.
#pragma once

#include <string_view>

namespace pagelift {

// The 26 ASCII letters folded to upper case; every other code unit as it is.
constexpr char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 0x20 : c;
}

// The upper-case letters of ASCII and Latin-1 folded to lower case.
constexpr char16_t Latin1Lower(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 0x20 : c;
}

constexpr bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace pagelift

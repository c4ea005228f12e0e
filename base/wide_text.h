// UTF-16 text handed to the wide-character calls as it is, and taken back
// from them as it is.
#pragma once

#include <string>

namespace pagelift {

// UTF-16 text as the W calls take it; wchar_t is 16 bits on Windows.
inline const wchar_t* Wide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}
inline const wchar_t* Wide(const std::u16string& text) {
  return Wide(text.c_str());
}
// A buffer of ours for a W call to fill.
inline wchar_t* Wide(char16_t* text) {
  return reinterpret_cast<wchar_t*>(text);
}

// The W calls' text as the program holds it.
inline const char16_t* FromWide(const wchar_t* text) {
  return reinterpret_cast<const char16_t*>(text);
}

}  // namespace pagelift

// Version resources made byte by byte, as resource compilers lay them out,
// for the tests of what is read from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pagelift::testing {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 0x04E4 goes in as E4 04.
inline void PutWord(Bytes& out, std::uint16_t w) {
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
}
// Counts from the start of the block being built. Nested blocks stay aligned too, because Block
// starts each child at a multiple of four.
inline void Pad(Bytes& out) {
  while (out.size() % 4) out.push_back(0);
}

// One block of a version resource, as resource compilers lay them out.
inline Bytes Block(const std::u16string& key, const Bytes& value, bool text,
                   std::size_t value_units, const std::vector<Bytes>& children = {}) {
  // Room for the length, value length and type words, filled in at the end.
  Bytes out(6, 0);
  for (char16_t c : key) PutWord(out, c);
  PutWord(out, 0);
  Pad(out);
  out.insert(out.end(), value.begin(), value.end());
  Pad(out);
  for (const Bytes& child : children) {
    out.insert(out.end(), child.begin(), child.end());
    Pad(out);
  }
  // Taken last, since the length covers header, padding and children. It has 16 bits, so a block
  // must stay under 65536 bytes.
  out[0] = static_cast<std::uint8_t>(out.size() & 0xFF);
  out[1] = static_cast<std::uint8_t>(out.size() >> 8);
  // Written as the caller gives it, unchecked against value: characters for text, bytes for
  // binary.
  out[2] = static_cast<std::uint8_t>(value_units & 0xFF);
  out[3] = static_cast<std::uint8_t>(value_units >> 8);
  out[4] = text ? 1 : 0;
  return out;
}

inline Bytes String(const std::u16string& key, const std::u16string& value) {
  Bytes text;
  for (char16_t c : value) PutWord(text, c);
  PutWord(text, 0);
  return Block(key, text, true, value.size() + 1);
}

inline Bytes Table(const std::u16string& language, const std::vector<Bytes>& strings) {
  return Block(language, {}, true, 0, strings);
}

inline Bytes Resource(const std::vector<Bytes>& tables, bool var_info_first = false) {
  Bytes fixed(52, 0);
  fixed[0] = 0xBD;  // the fixed part's signature, 0xFEEF04BD
  fixed[1] = 0x04;
  fixed[2] = 0xEF;
  fixed[3] = 0xFE;
  Bytes translation;
  // Language, then code page, matching the table key 040904E4; they stay the same whatever tables
  // are passed.
  PutWord(translation, 0x0409);
  PutWord(translation, 0x04E4);
  const Bytes var =
      Block(u"VarFileInfo", {}, true, 0, {Block(u"Translation", translation, false, 4)});
  const Bytes strings = Block(u"StringFileInfo", {}, true, 0, tables);
  return Block(
      u"VS_VERSION_INFO", fixed, false, 52,
      var_info_first ? std::vector<Bytes>{var, strings} : std::vector<Bytes>{strings, var});
}

// Built once and shared by reference. It has no Comments key, which the missing-key check relies
// on.
inline const std::vector<Bytes>& OurTable() {
  static const std::vector<Bytes> table = {
      String(u"CompanyName", u"Corvitan"), String(u"ProductName", u"Corvitan Pagelift"),
      String(u"ProductVersion", u"1.0.0.0"), String(u"LegalCopyright", u"Copyright 2026 Corvitan")};
  return table;
}

}  // namespace pagelift::testing

// Reading a signed 32-bit integer from text, in decimal or hexadecimal.
#include "keys/integer_text.h"

namespace pagelift {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsHexPrefix(char c) {
  return c == '$' || c == 'X' || c == 'x';
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  // The sign has been read already, so it stands before the prefix: "-$10" is -16.
  if (i < text.size() && IsHexPrefix(text[i])) {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'X' || text[i + 1] == 'x')) {
    hex = true;
    i += 2;
  }

  const std::string_view digits = text.substr(i);
  // A sign or prefix with nothing after it, like an empty text, is no number.
  if (digits.empty()) return std::nullopt;

  if (hex) {
    // Leading zeros count towards the eight digits, so "$000000001" is refused.
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value = value << 4 | static_cast<std::uint32_t>(d);
    }
    // Eight hex digits cover the whole 32 bits: $FFFFFFFF is -1.
    if (negative) value = 0U - value;
    return static_cast<std::int32_t>(value);
  }

  // The negative side reaches one further: "-2147483648" is read, "2147483648" is not.
  const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so value stays far below the 64-bit limit however long the text
    // is.
    if (value > limit) return std::nullopt;
  }
  // Negated in 64 bits, because 2147483648 does not fit a signed 32-bit integer before its sign is
  // applied.
  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return static_cast<std::int32_t>(signed_value);
}

}  // namespace pagelift

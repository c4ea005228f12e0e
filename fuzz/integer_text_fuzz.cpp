// Arbitrary text into ParseInteger, checked against a slow reading of the
// same grammar written apart from it: both must accept the same texts and
// give the same values.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "keys/integer_text.h"

namespace {

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  const std::string_view digits = "0123456789abcdef";
  const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  const std::size_t at = digits.find(lower);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The 32-bit pattern of `magnitude`, negated when `negative`, as a signed
// value: "-$1" is -1 and "$FFFFFFFF" is -1 too.
std::int32_t FromBits(std::uint64_t magnitude, bool negative) {
  const std::int64_t two32 = std::int64_t{1} << 32;
  std::int64_t bits = static_cast<std::int64_t>(magnitude) % two32;
  if (negative) bits = (two32 - bits) % two32;
  if (bits >= two32 / 2) bits -= two32;
  return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> Reference(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);

  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  for (std::string_view prefix : {"$", "X", "x", "0X", "0x"}) {
    if (!text.starts_with(prefix)) continue;
    const std::string_view digits = text.substr(prefix.size());
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : digits) {
      if (HexValue(c) < 0) return std::nullopt;
      magnitude = magnitude * 16 + static_cast<std::uint64_t>(HexValue(c));
    }
    return FromBits(magnitude, negative);
  }

  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!IsDecimalDigit(c)) return std::nullopt;
  }
  // Leading zeros aside, more than ten digits is out of range whatever
  // they are.
  const std::size_t first = text.find_first_not_of('0');
  const std::string_view significant =
      first == std::string_view::npos ? std::string_view{} : text.substr(first);
  if (significant.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : significant) value = value * 10 + (c - '0');
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (pagelift::ParseInteger(text) != Reference(text)) std::abort();
  return 0;
}

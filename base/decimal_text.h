// A whole number as the decimal digits a message shows.
#pragma once

#include <cstdint>
#include <string>

namespace pagelift {

// "0", "1248": no sign, no separators.
inline std::u16string DecimalText(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  return {digits.begin(), digits.end()};
}

}  // namespace pagelift

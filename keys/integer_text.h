// Reading a signed 32-bit integer from text, in decimal or hexadecimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pagelift {

// A signed 32-bit integer written as text: leading spaces, an optional sign,
// then decimal digits or up to eight hexadecimal digits after "$", "X" or
// "0X" (either case), and nothing after the digits. Nothing when the text
// does not have that form or a decimal value lies outside the 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace pagelift

// The key names a brace group may use, and looking one up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "keys/keystroke_platform.h"

namespace pagelift {

struct NamedKey {
  std::string_view name;  // upper-case ASCII
  std::uint8_t code;
};

// The key names a brace group may use, sorted by their bytes.
std::span<const NamedKey> NamedKeyTable();

// Whether the name is in the table.
bool IsKeyName(std::string_view name);

// The named key's code as a chord without modifiers, or 0xFFFF after showing
// "Invalid Key Name" when the name is not in the table.
std::uint16_t LookupKeyName(KeystrokePlatform& platform, std::string_view name);

}  // namespace pagelift

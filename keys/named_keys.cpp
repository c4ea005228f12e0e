// The key names a brace group may use, sorted by their bytes, and looking one up.
#include "keys/named_keys.h"

#include <algorithm>
#include <array>

#include "keys/send_keys.h"
#include "keys/virtual_keys.h"

namespace pagelift {
namespace {

// Sorted by bytes, so "F10" to "F16" come before "F2". "BREAK" is the Cancel
// key and "PRTSC" is VK_PRINT, as the language has always had them.
constexpr std::array<NamedKey, 41> kNamedKeys = {{
    {"BACKSPACE", vk::Back},
    {"BKSP", vk::Back},
    {"BREAK", vk::Cancel},
    {"BS", vk::Back},
    {"CAPSLOCK", vk::Capital},
    {"CLEAR", vk::Clear},
    {"DEL", vk::Delete},
    {"DELETE", vk::Delete},
    {"DOWN", vk::Down},
    {"END", vk::End},
    {"ENTER", vk::Return},
    {"ESC", vk::Escape},
    {"ESCAPE", vk::Escape},
    {"F1", 112},
    {"F10", 121},
    {"F11", 122},
    {"F12", 123},
    {"F13", 124},
    {"F14", 125},
    {"F15", 126},
    {"F16", 127},
    {"F2", 113},
    {"F3", 114},
    {"F4", 115},
    {"F5", 116},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"HELP", vk::Help},
    {"HOME", vk::Home},
    {"INS", vk::Insert},
    {"LEFT", vk::Left},
    {"NUMLOCK", vk::NumLock},
    {"PGDN", vk::Next},
    {"PGUP", vk::Prior},
    {"PRTSC", vk::Print},
    {"RIGHT", vk::Right},
    {"SCROLLLOCK", vk::Scroll},
    {"TAB", vk::Tab},
    {"UP", vk::Up},
}};

// Byte order, unsigned, a proper prefix first: what the halving search needs.
constexpr int CompareNames(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool IsSorted() {
  for (std::size_t i = 1; i < kNamedKeys.size(); ++i) {
    if (CompareNames(kNamedKeys[i - 1].name, kNamedKeys[i].name) >= 0) return false;
  }
  return true;
}
static_assert(IsSorted(), "the named-key table must stay sorted by bytes");

}  // namespace

std::span<const NamedKey> NamedKeyTable() {
  return kNamedKeys;
}

namespace {

// The entry's index, halving the range at each step; the table's size when
// the name is not there.
std::size_t FindName(std::string_view name) {
  std::size_t low = 0;
  std::size_t high = kNamedKeys.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = CompareNames(kNamedKeys[middle].name, name);
    if (order == 0) return middle;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return kNamedKeys.size();
}

}  // namespace

bool IsKeyName(std::string_view name) {
  return FindName(name) < kNamedKeys.size();
}

std::uint16_t LookupKeyName(KeystrokePlatform& platform, std::string_view name) {
  const std::size_t at = FindName(name);
  if (at < kNamedKeys.size()) return kNamedKeys[at].code;
  ShowSendKeysError(platform, u"Invalid Key Name");
  return kNoKey;
}

}  // namespace pagelift

// Reading a style sheet: a style's name and its named colours.
#include "gui/style_sheet.h"

#include "base/text_case.h"
#include "base/utf8.h"
#include "gui/layout.h"

namespace pagelift::gui {
namespace {

// Parses a style sheet line by line into a name and a table of colours. Each line is trimmed,
// split at its first blank into key and value, and read as the quoted name or as a hex colour. One
// malformed line rejects the whole sheet, so a caller never gets half a style.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::uint32_t> ParseHexColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text.substr(1)) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits: "#102030" gives 0x102030.
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  return value;
}

std::optional<StyleSheet> ParseStyleSheet(std::string_view text) {
  StyleSheet sheet;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(from, end - from));
    // For a last line without a newline this passes the end of the text, which ends the loop.
    from = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos) return std::nullopt;
    const std::string key(line.substr(0, gap));
    std::string_view value = Trim(line.substr(gap));
    if (key == "name") {
      // The length test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
      sheet.name = FromUtf8(value.substr(1, value.size() - 2));
      continue;
    }
    // The blank before '#' tells a comment from the colour's own '#': "#FFAA00 # warm" is cut to
    // "#FFAA00".
    if (const std::size_t comment = value.find(" #"); comment != std::string_view::npos) {
      value = Trim(value.substr(0, comment));
    }
    const std::optional<std::uint32_t> colour = ParseHexColour(value);
    if (!colour) return std::nullopt;
    // A key given twice keeps its later colour.
    sheet.colours[key] = *colour;
  }
  if (sheet.name.empty()) return std::nullopt;
  return sheet;
}

bool SameStyleName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Latin1Lower(a[i]) != Latin1Lower(b[i])) return false;
  }
  return true;
}

}  // namespace pagelift::gui

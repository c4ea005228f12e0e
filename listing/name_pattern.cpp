// Matching a file name against a wildcard pattern.
#include "listing/name_pattern.h"

#include "base/text_case.h"

namespace pagelift {
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  // Greedy with one point to return to: after a "*", a mismatch lets that
  // star take one more character. Linear in practice, never exponential.
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::u16string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && AsciiUpper(pattern[p]) == AsciiUpper(name[n])) {
      ++p;
      ++n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace pagelift

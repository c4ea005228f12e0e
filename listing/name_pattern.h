// Matching a file name against a wildcard pattern, and the PDF files' pattern.
#pragma once

#include <string_view>

namespace pagelift {

// Whether the whole name matches the pattern, where "*" stands for any run of
// characters (the empty run too) and every other character must equal the
// name's, the ASCII letters without regard to case.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

inline constexpr std::u16string_view kPdfPattern = u"*.pdf";

}  // namespace pagelift

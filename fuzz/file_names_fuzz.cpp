// Arbitrary UTF-16 into the name pattern and the file-name helpers, each
// checked against what its header promises. The text before the first "|"
// (a character no file name holds) also serves as a pattern for the rest.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "listing/name_pattern.h"
#include "run/file_names.h"

namespace {

using std::u16string_view;

// Feeds one UTF-16 string to three checks, where any broken promise calls abort and so shows up as
// a crash. The pattern matcher is compared with two plainer models, while the name helpers are
// held to properties that tie their results to the path and to each other. The checks share no
// state, so their order does not matter.
char16_t FoldAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool EndsWithPdf(u16string_view name) {
  // Keeps size() - 4 from wrapping below zero; the bare name ".pdf" still counts as a match.
  if (name.size() < 4) return false;
  const u16string_view tail = name.substr(name.size() - 4);
  for (std::size_t i = 0; i < 4; ++i) {
    if (FoldAscii(tail[i]) != u".pdf"[i]) return false;
  }
  return true;
}

// Which name prefixes match the pattern's first p characters, one row per
// p; slow and plainly right.
bool ReferenceMatch(u16string_view name, u16string_view pattern) {
  std::vector<char> row(name.size() + 1, 0);
  // row[n] says whether the first n characters of the name match the pattern read so far. Before
  // any pattern is read, only the empty prefix does.
  row[0] = 1;
  for (char16_t pc : pattern) {
    std::vector<char> next(name.size() + 1, 0);
    for (std::size_t n = 0; n <= name.size(); ++n) {
      if (pc == u'*') {
        // A star adds nothing (row[n]) or takes one more character (next[n - 1]), so n must
        // ascend. For "*b" on "ab" the star gives 1 1 1, then b gives 0 0 1: a match.
        next[n] = row[n] || (n > 0 && next[n - 1]);
      } else {
        next[n] = n > 0 && row[n - 1] && FoldAscii(pc) == FoldAscii(name[n - 1]);
      }
    }
    row.swap(next);
  }
  return row[name.size()];
}

bool IsSuffix(u16string_view part, u16string_view whole) {
  // The very same characters, not only equal ones.
  return part.empty() || part.data() + part.size() == whole.data() + whole.size();
}

bool IsSubsequence(u16string_view part, u16string_view whole) {
  std::size_t at = 0;
  for (char16_t c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}

std::size_t Occurrences(u16string_view text, u16string_view what) {
  std::size_t count = 0;
  // Counts without overlap by stepping past each hit. An empty `what` would never advance, so
  // callers must pass some text.
  for (std::size_t at = text.find(what); at != u16string_view::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

void CheckPattern(u16string_view name) {
  if (pagelift::MatchesPattern(name, pagelift::kPdfPattern) != EndsWithPdf(name)) std::abort();
}

void CheckAnyPattern(u16string_view text) {
  const std::size_t bar = text.find(u'|');
  // Without a bar, substr(0, npos) makes the whole text the pattern, tried on an empty name.
  const u16string_view pattern = text.substr(0, bar);
  const u16string_view name = bar == u16string_view::npos ? u16string_view{} : text.substr(bar + 1);
  if (pagelift::MatchesPattern(name, pattern) != ReferenceMatch(name, pattern)) std::abort();
}

void CheckNames(u16string_view path) {
  const u16string_view name = pagelift::FileNameOf(path);
  if (!IsSuffix(name, path)) std::abort();
  if (name.find_first_of(u"\\:") != u16string_view::npos) std::abort();
  if (name.size() < path.size()) {
    const char16_t before = path[path.size() - name.size() - 1];
    if (before != u'\\' && before != u':') std::abort();
  }

  const u16string_view extension = pagelift::ExtensionOf(path);
  if (!IsSuffix(extension, name)) std::abort();
  if (extension.empty() != (name.find(u'.') == u16string_view::npos)) std::abort();
  // The extension keeps its dot and starts at the last one: ".gz" for "a.tar.gz".
  if (!extension.empty() && extension.rfind(u'.') != 0) std::abort();

  const std::u16string base = pagelift::BaseNameOf(path);
  if (base.size() > name.size() || !IsSubsequence(base, name)) std::abort();
  if (extension.empty()) {
    if (base != name) std::abort();
  } else {
    // Each occurrence of the extension goes, not just the last: "a.b.b" loses ".b" twice, leaving
    // one character of five.
    const std::size_t removed = Occurrences(name, extension);
    if (removed == 0 || name.size() - base.size() != removed * extension.size()) std::abort();
  }

  const std::u16string title = pagelift::ViewerTitleOf(path);
  // A name such as ".pdf" has an empty base, so the title falls back to the full name.
  if (title != (base.empty() ? std::u16string(name) : base)) std::abort();
  if (name.empty() != title.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An odd last byte is dropped: five bytes make two characters.
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  CheckPattern(text);
  CheckAnyPattern(text);
  CheckNames(text);
  return 0;
}

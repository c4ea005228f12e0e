// Reads PAGELIFT_VIEWER_FAULTS: how the viewer misbehaves for a file.
#include "tests/e2e/viewer_faults.h"

#include <windows.h>

#include <optional>

namespace pagelift::viewer {
namespace {

// Longer waits than a day are typos; they count as 0 like any bad N.
constexpr unsigned kMaxSeconds = 86400;
// 86,400,000, which fits a 32-bit unsigned.
constexpr unsigned kMaxMilliseconds = kMaxSeconds * 1000;

std::wstring_view Trimmed(std::wstring_view text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring_view::npos) return {};
  const std::size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

// Ordinal comparison ignores case without the user's locale, so a list matches the same way on
// every machine.
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  // An empty view may carry a null pointer, which CompareStringOrdinal rejects.
  if (a.empty()) return true;
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Gives 0 for empty text, for a sign or other non-digit, and for a value above `most`; a caller
// can't tell these from a written 0.
unsigned NumberOf(std::wstring_view text, unsigned most) {
  text = Trimmed(text);
  if (text.empty()) return 0;
  unsigned number = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    number = number * 10 + static_cast<unsigned>(c - L'0');
    // Checked after each digit, so `number` is at most 86,400,000 before the next multiplication
    // and can't wrap, however long the text is.
    if (number > most) return 0;
  }
  return number;
}

// What follows a mode's colon.
enum class Argument { None, Seconds, Milliseconds, Text };

struct ModeEntry {
  const wchar_t* word;
  Fault::Kind kind;
  Argument argument;
};

constexpr ModeEntry kModes[] = {
    {L"hidden", Fault::Hidden, Argument::None},
    {L"late", Fault::Late, Argument::Seconds},
    {L"title", Fault::Title, Argument::Text},
    {L"noclose", Fault::NoClose, Argument::None},
    {L"slowsave", Fault::SlowSave, Argument::Seconds},
    {L"pushy", Fault::Pushy, Argument::Milliseconds},
    {L"errorbox", Fault::ErrorBox, Argument::None},
    {L"single", Fault::Single, Argument::Text},
    {L"editor", Fault::Editor, Argument::None},
    {L"german", Fault::German, Argument::None},
    {L"filedialog", Fault::FileDialog, Argument::None},
    {L"yesdefault", Fault::YesDefault, Argument::None},
    {L"splash", Fault::Splash, Argument::None},
    {L"askonce", Fault::AskOnce, Argument::None},
    {L"askalways", Fault::AskAlways, Argument::None},
    {L"companion", Fault::Companion, Argument::Milliseconds},
    {L"busy", Fault::Busy, Argument::Milliseconds},
    {L"slow", Fault::Slow, Argument::None},
};

// MODE, or nothing when it names no mode.
std::optional<Fault> ModeOf(std::wstring_view mode) {
  // Only the first colon splits, so a title may hold more of them: "title:A: B" gives the word
  // "title" and the text "A: B". Without a colon the whole mode is the word.
  const std::size_t colon = mode.find(L':');
  const std::wstring_view word = Trimmed(mode.substr(0, colon));
  const std::wstring_view argument =
      colon == std::wstring_view::npos ? std::wstring_view() : mode.substr(colon + 1);
  for (const ModeEntry& entry : kModes) {
    if (!SameIgnoringCase(word, entry.word)) continue;
    Fault fault;
    fault.kind = entry.kind;
    if (entry.argument == Argument::Seconds) fault.seconds = NumberOf(argument, kMaxSeconds);
    if (entry.argument == Argument::Milliseconds)
      fault.interval_ms = NumberOf(argument, kMaxMilliseconds);
    // Kept untrimmed, unlike numbers and words, so spaces around a title survive. It can't hold a
    // semicolon, because FaultFor has already split the list there.
    if (entry.argument == Argument::Text) fault.title = std::wstring(argument);
    return fault;
  }
  return std::nullopt;
}

}  // namespace

Fault FaultFor(std::wstring_view list, std::wstring_view file_name) {
  while (!list.empty()) {
    const std::size_t end = list.find(L';');
    const std::wstring_view entry = list.substr(0, end);
    list = end == std::wstring_view::npos ? std::wstring_view() : list.substr(end + 1);

    const std::size_t equals = entry.find(L'=');
    if (equals == std::wstring_view::npos) continue;
    const std::wstring_view name = Trimmed(entry.substr(0, equals));
    if (name.empty() || (name != L"*" && !SameIgnoringCase(name, file_name))) continue;
    // An unknown mode doesn't end the search: a later entry for the same file can still apply.
    if (std::optional<Fault> fault = ModeOf(entry.substr(equals + 1))) return *std::move(fault);
  }
  // The default Fault has kind None, which also stands for an empty list.
  return {};
}

}  // namespace pagelift::viewer

// What a later start of the program hands the one that runs already: the
// folder it was given, as the bytes of one message between the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pagelift {

// The mark such a message carries, so that no other is taken for one.
inline constexpr std::uintptr_t kHandedFolderTag = 0x504C4631;  // "PLF1"

// The most characters a folder is handed with: the longest path there is.
inline constexpr std::size_t kLongestHandedPath = 32767;

// The folder a message holds, from its mark and its bytes (the folder's
// UTF-16 characters, no closing null): nothing when it is no such message,
// or a malformed one (bytes that are no whole number of characters, more
// characters than any path has, a null among them); empty for a start that
// was given no folder. What it holds is only ever a folder to list, as one
// named on the command line.
std::optional<std::u16string> HandedFolder(std::uintptr_t tag, const void* bytes, std::size_t size);

}  // namespace pagelift

#pragma once

#include <cstdint>

#include "keys/keystroke_platform.h"

namespace pagelift {

// Finds a top-level window whose title is `title` or begins with it (ASCII
// letters compared without regard to case), an exact match first, then
// restores it and brings it to the foreground. False when none matched or
// anything failed on the way. Not re-entrant.
bool ActivateWindowByTitle(KeystrokePlatform& platform, const char16_t* title);

// The enumeration callback of the prefix pass; `context` points to a
// TitleSearch. Returns false, ending the enumeration, at the first match.
struct TitleSearch {
  KeystrokePlatform* platform;
  const char16_t* title;
};
bool MatchWindowTitle(WindowHandle window, std::intptr_t context);

// System commands of the activation requests.
namespace sys_command {
inline constexpr std::uint32_t Restore = 0xF120;
inline constexpr std::uint32_t HotKey = 0xF150;
}  // namespace sys_command

// Window titles take part in the prefix test up to this many units,
// terminating NUL included.
inline constexpr int kTitleBufferSize = 260;

}  // namespace pagelift

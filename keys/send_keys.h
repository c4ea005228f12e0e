// Playing a key sequence into the window with the keyboard focus.
#pragma once

#include <cstdint>
#include <string_view>

#include "keys/keystroke_platform.h"

namespace pagelift {

// The chord value that means "no key types this".
inline constexpr std::uint16_t kNoKey = 0xFFFF;

// Plays a key sequence into whatever window has the keyboard focus.
// Characters stand for the keys that type them; "+", "^" and "%" hold Shift,
// Ctrl and Alt for the next key, or for a "(...)" group; "~" is Enter; "{NAME}"
// or "{NAME count}" names a key. Returns true when the whole sequence was
// read (malformed elements are reported and skipped), false for an empty or
// null sequence and for a "{" without "}". Throws ConvertError for a repeat
// count that is not an integer. Never leaves a modifier down that it pressed.
// The keys go to the system in one go at the end, and before a box the call
// shows, so that no other input comes between them; with `wait` the thread's
// keyboard messages are dispatched after them.
bool SendKeys(KeystrokePlatform& platform, const char16_t* keys, bool wait);

// The "SendKeys" message box.
void ShowSendKeysError(KeystrokePlatform& platform, std::u16string_view text);

}  // namespace pagelift

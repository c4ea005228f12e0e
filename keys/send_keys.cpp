// Playing a key sequence: reading its characters, modifiers, groups and
// brace names, and pressing the keys they stand for.
#include "keys/send_keys.h"

#include <string>

#include "base/error.h"
#include "base/text_case.h"
#include "keys/integer_text.h"
#include "keys/key_events.h"
#include "keys/named_keys.h"

namespace pagelift {
namespace {

// The chords of "{" and "}" on a US English layout, which the escapes play
// whatever the current layout.
constexpr std::uint16_t kOpenBraceChord = 0x0100 | vk::Oem4;
constexpr std::uint16_t kCloseBraceChord = 0x0100 | vk::Oem6;

// The name of a brace group is kept in a buffer of this many ANSI characters.
constexpr std::size_t kKeyNameCapacity = 20;

// Lets go of every modifier the call holds, also inside an unclosed group,
// so that no early return leaves a system-wide Shift, Ctrl or Alt down.
void ReleaseEverythingHeld(KeystrokePlatform& platform, SendKeysState& state) {
  state.InGroup = false;
  ReleaseHeldModifiers(platform, state);
}

// Every way out of a call delivers what it played: its keys go before a box
// it shows, before an error it raises, and at its end.
void ShowErrorAfterTheKeys(KeystrokePlatform& platform, SendKeysState& state,
                           std::u16string_view text) {
  DeliverKeyEvents(platform, state);
  ShowSendKeysError(platform, text);
}

void PlayChord(KeystrokePlatform& platform, std::uint16_t chord, std::uint16_t count,
               SendKeysState& state) {
  PressChord(platform, chord, count, true, state);
  ReleaseHeldModifiers(platform, state);
}

void HoldModifier(KeystrokePlatform& platform, std::uint8_t key, bool& held, SendKeysState& state) {
  PressKey(platform, key, 1, false, state);
  held = true;
}

enum class GroupEnd { Played, NoClose };

// A brace group starting at keys[at] == '{'. Moves `at` past the group.
GroupEnd PlayBraceGroup(KeystrokePlatform& platform, std::u16string_view keys, std::size_t& at,
                        SendKeysState& state) {
  if (at + 1 < keys.size() && keys[at + 1] == u'{') {
    // "{{}": the unit after the second brace is skipped unread.
    PlayChord(platform, kOpenBraceChord, 1, state);
    at += 3;
    return GroupEnd::Played;
  }

  std::string name;
  std::size_t close = at + 1;
  for (; close < keys.size() && keys[close] != u'}'; ++close) {
    if (name.size() < kKeyNameCapacity) {
      name += platform.ToAnsi(AsciiUpper(keys[close]));
      if (name.size() > kKeyNameCapacity) name.resize(kKeyNameCapacity);
    }
  }
  if (close >= keys.size()) {
    ShowErrorAfterTheKeys(platform, state, u"No Close");
    return GroupEnd::NoClose;
  }
  at = close + 1;

  if (name.empty() && at < keys.size() && keys[at] == u'}') {
    PlayChord(platform, kCloseBraceChord, 1, state);
    at += 1;
    return GroupEnd::Played;
  }

  std::uint16_t count = 1;
  if (const std::size_t space = name.find(' '); space != std::string::npos) {
    const std::string count_text = name.substr(space + 1);
    const std::optional<std::int32_t> value = ParseInteger(count_text);
    if (!value) {
      ReleaseEverythingHeld(platform, state);
      DeliverKeyEvents(platform, state);
      throw ConvertError(u"'" + platform.FromAnsi(count_text) + u"' is not a valid integer value");
    }
    count = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value) & 0xFFFF);
    name.resize(space);
  }

  if (name.size() != 1 && !IsKeyName(name)) DeliverKeyEvents(platform, state);
  const std::uint16_t chord = name.size() == 1
                                  ? platform.ScanCharToKey(static_cast<unsigned char>(name[0]))
                                  : LookupKeyName(platform, name);
  if (chord != kNoKey) PlayChord(platform, chord, count, state);
  return GroupEnd::Played;
}

}  // namespace

void ShowSendKeysError(KeystrokePlatform& platform, std::u16string_view text) {
  platform.ShowMessageBox(text, u"SendKeys");
}

bool SendKeys(KeystrokePlatform& platform, const char16_t* keys, bool wait) {
  if (keys == nullptr || keys[0] == u'\0') return false;
  const std::u16string_view sequence(keys);

  SendKeysState state;
  state.Wait = wait;
  std::size_t at = 0;
  while (at < sequence.size()) {
    const char16_t unit = sequence[at];
    switch (unit) {
      case u'+':
        HoldModifier(platform, vk::Shift, state.ShiftHeld, state);
        ++at;
        break;
      case u'^':
        HoldModifier(platform, vk::Control, state.CtrlHeld, state);
        ++at;
        break;
      case u'%':
        HoldModifier(platform, vk::Menu, state.AltHeld, state);
        ++at;
        break;
      case u'(':
        state.InGroup = true;
        ++at;
        break;
      case u')':
        state.InGroup = false;
        ReleaseHeldModifiers(platform, state);
        ++at;
        break;
      case u'~':
        PressKey(platform, vk::Return, 1, true, state);
        ReleaseHeldModifiers(platform, state);
        ++at;
        break;
      case u'{':
        if (PlayBraceGroup(platform, sequence, at, state) == GroupEnd::NoClose) {
          ReleaseEverythingHeld(platform, state);
          DeliverKeyEvents(platform, state);
          return false;
        }
        break;
      default: {
        const std::uint16_t chord = platform.ScanCharToKey(unit);
        if (chord == kNoKey) {
          ShowErrorAfterTheKeys(platform, state, u"Invalid KeyName");
        } else {
          PlayChord(platform, chord, 1, state);
        }
        ++at;
        break;
      }
    }
  }
  ReleaseEverythingHeld(platform, state);
  DeliverKeyEvents(platform, state);
  return true;
}

}  // namespace pagelift

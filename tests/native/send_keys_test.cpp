// Key sequences played as their event lists, with the errors they report and
// the keys they never leave held.
#include "keys/send_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/utf8.h"
#include "keys/virtual_keys.h"
#include "tests/fakes/fake_keystroke_platform.h"

namespace pagelift {
namespace {

using testing::FakeKeystrokePlatform;

std::string Utf8(const std::u16string& s) {
  return ToUtf8(s);
}

// Joins the copies with single spaces and puts none at either end, which is the layout
// `platform.Keys()` returns; a count of zero gives an empty string.
std::string Repeat(const std::string& token, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? " " : "") + token;
  return out;
}

struct Played {
  bool result;
  std::string keys;
  std::string boxes;  // "caption: text" joined by " | "
};

// Plays one sequence on a platform of its own, so no held key or logged box carries over from one
// call to the next. `keys` may be null and is handed to `SendKeys` as it is. The last argument is
// false, so the call does not drain the message queue.
Played Play(const char16_t* keys) {
  FakeKeystrokePlatform platform;
  const bool result = SendKeys(platform, keys, false);
  std::string boxes;
  for (const std::u16string& box : platform.Boxes())
    boxes += (boxes.empty() ? "" : " | ") + Utf8(box);
  // Checked here so that sequences that end early or report an error are held to it as well. The
  // fallback text keeps a null pointer from reaching the string constructor when the failure
  // message is built.
  EXPECT_FALSE(platform.AnyModifierDown()) << Utf8(keys ? keys : u"(null)");
  return {result, platform.Keys(), boxes};
}

// The defaults let a row leave out what it does not expect: without `boxes`, a row demands that no
// box was shown. `result` starts as false, so a sequence that should play has to say true.
struct SequenceCase {
  const char16_t* keys = nullptr;
  bool result = false;
  const char* events = "";
  const char* boxes = "";
};

// US English layout throughout; "*" marks the extended-key flag.
const SequenceCase kSequences[] = {
    // The run's own sequences.
    {u"^+S", true, "Ctrl↓ Shift↓ Shift↓ S↓ S↑ Shift↑ Shift↑ Ctrl↑"},
    {u"%{F4}", true, "Alt↓ F4↓ F4↑ Alt↑"},
    {u"{LEFT}", true, "Left*↓ Left*↑"},
    {u"~", true, "Enter↓ Enter↑"},
    // Modifiers and groups.
    {u"+(ab)c", true, "Shift↓ A↓ A↑ B↓ B↑ Shift↑ C↓ C↑"},
    {u"a+", true, "A↓ A↑ Shift↓ Shift↑"},
    {u"++a", true, "Shift↓ Shift↓ A↓ A↑ Shift↑"},
    {u"%^+a", true, "Alt↓ Ctrl↓ Shift↓ A↓ A↑ Shift↑ Ctrl↑ Alt↑"},
    {u"^a)b", true, "Ctrl↓ A↓ A↑ Ctrl↑ B↓ B↑"},
    {u"^)a", true, "Ctrl↓ Ctrl↑ A↓ A↑"},
    {u"+(a(b)c", true, "Shift↓ A↓ A↑ B↓ B↑ Shift↑ C↓ C↑"},
    {u"^~a", true, "Ctrl↓ Enter↓ Enter↑ Ctrl↑ A↓ A↑"},
    {u"A b", true, "Shift↓ A↓ A↑ Shift↑ Space↓ Space↑ B↓ B↑"},
    {u"}", true, "Shift↓ ]↓ ]↑ Shift↑"},
    // Brace groups and counts.
    {u"{left 3}", true, "Left*↓ Left*↑ Left*↓ Left*↑ Left*↓ Left*↑"},
    {u"{LEFT 3}", true, "Left*↓ Left*↑ Left*↓ Left*↑ Left*↓ Left*↑"},
    {u"{Left}", true, "Left*↓ Left*↑"},
    {u"{a 2}", true, "Shift↓ A↓ A↑ A↓ A↑ Shift↑"},
    {u"{a}", true, "Shift↓ A↓ A↑ Shift↑"},
    {u"^{a}", true, "Ctrl↓ Shift↓ A↓ A↑ Shift↑ Ctrl↑"},
    {u"{1}", true, "1↓ 1↑"},
    {u"{{}", true, "Shift↓ [↓ [↑ Shift↑"},
    {u"{{", true, "Shift↓ [↓ [↑ Shift↑"},
    {u"{{xa", true, "Shift↓ [↓ [↑ Shift↑ A↓ A↑"},
    {u"{}}", true, "Shift↓ ]↓ ]↑ Shift↑"},
    {u"{BACKSPACE}{BKSP}{BS}", true, "Back↓ Back↑ Back↓ Back↑ Back↓ Back↑"},
    {u"{BREAK}", true, "Break↓ Break↑"},
    {u"{PRTSC}", true, "Print↓ Print↑"},
    {u"{LEFT 0}", true, ""},
    {u"{LEFT 65536}", true, ""},
    {u"+{LEFT 0}a", true, "Shift↓ Shift↑ A↓ A↑"},
    {u"{LEFT $2}", true, "Left*↓ Left*↑ Left*↓ Left*↑"},
    {u"{LEFT 0x2}", true, "Left*↓ Left*↑ Left*↓ Left*↑"},
    {u"{LEFT   +2}", true, "Left*↓ Left*↑ Left*↓ Left*↑"},
    {u"{LEFT 65538}", true, "Left*↓ Left*↑ Left*↓ Left*↑"},
    {u"{LEFT -65535}", true, "Left*↓ Left*↑"},
    // The choice for a "}" right after a named group: the key, then "}".
    {u"{LEFT}}", true, "Left*↓ Left*↑ Shift↓ ]↓ ]↑ Shift↑"},
    // Malformed elements are reported and skipped.
    {u"{XYZ}a", true, "A↓ A↑", "SendKeys: Invalid Key Name"},
    {u"{}", true, "", "SendKeys: Invalid Key Name"},
    {u"{F17}", true, "", "SendKeys: Invalid Key Name"},
    {u"+{XYZ}a", true, "Shift↓ A↓ A↑ Shift↑", "SendKeys: Invalid Key Name"},
    {u"é", true, "", "SendKeys: Invalid KeyName"},
    {u"+éa", true, "Shift↓ A↓ A↑ Shift↑", "SendKeys: Invalid KeyName"},
    {u"{é}a", true, "A↓ A↑"},  // one character no key types: skipped silently
    {u"{F4", false, "", "SendKeys: No Close"},
    {u"{F4 3", false, "", "SendKeys: No Close"},
    {u"{F4}{", false, "F4↓ F4↑", "SendKeys: No Close"},
    // Early ends release what the call pressed.
    {u"^{F4", false, "Ctrl↓ Ctrl↑", "SendKeys: No Close"},
    {u"+(ab", true, "Shift↓ A↓ A↑ B↓ B↑ Shift↑"},
    {u"%(", true, "Alt↓ Alt↑"},
    // Nothing to play.
    {u"", false, ""},
    {nullptr, false, ""},
};

// Counts in the table are taken modulo 65536: 65538 plays two presses, -65535 plays one and 65536
// plays none. A modifier lasts for the next key or group, and an invalid name does not use it up,
// so `+{XYZ}a` still plays a shifted A. A group with a count of zero does use it up, so in `+{LEFT
// 0}a` the A comes unshifted.
TEST(SendKeysTest, PlaysEachSequenceAsItsEventList) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(c.keys ? Utf8(c.keys) : "(null)");
    const Played played = Play(c.keys);
    EXPECT_EQ(played.result, c.result);
    EXPECT_EQ(played.keys, c.events);
    EXPECT_EQ(played.boxes, c.boxes);
  }
}

// -1 wraps to 65535, the largest count there is, and each press is one down and one up event.
TEST(SendKeysTest, LargeCountsWrapToSixteenBits) {
  FakeKeystrokePlatform platform;
  EXPECT_TRUE(SendKeys(platform, u"{LEFT -1}", false));
  EXPECT_EQ(platform.event_count, 2U * 65535U);
  // The scan code is looked up once for the group and reused for each repeat, not fetched again
  // 65535 times.
  EXPECT_EQ(platform.scan_lookups, 1);
}

// NumLock is handled apart from the other named keys: its toggle state is changed directly and the
// count is not used as a number of presses. That is why a count of 0, which plays nothing for
// `{LEFT 0}`, still flips it here.
TEST(SendKeysTest, NumLockFlipsOnceWhateverTheCount) {
  for (const char16_t* keys : {u"{NUMLOCK}", u"{NUMLOCK 5}", u"{numlock 0}"}) {
    FakeKeystrokePlatform platform;
    EXPECT_TRUE(SendKeys(platform, keys, true));
    // The low bit of a key state is the toggle, the one that says whether the lock is on.
    EXPECT_EQ(platform.key_states[vk::NumLock] & 1, 1) << Utf8(keys);
    EXPECT_EQ(platform.Keys(), "");
  }
}

TEST(SendKeysTest, TheKeyNameBufferKeepsTwentyCharacters) {
  // "LEFT " and 15 digits fill the buffer; the 16th digit is lost.
  FakeKeystrokePlatform platform;
  EXPECT_TRUE(SendKeys(platform, u"{LEFT 0000000000000029}", false));
  // With the 9 lost the count reads as 2, so two presses give four events; had the 9 been kept, 29
  // presses would give 58.
  EXPECT_EQ(platform.event_count, 2U * 2U);

  // The scan goes on to the "}" although the buffer is full.
  FakeKeystrokePlatform longer;
  // The thirty characters are cut to the first twenty, which name no key, so one box is shown. The
  // rest of the name must not be played as loose letters: after the closing brace only the `a` is
  // left.
  EXPECT_TRUE(SendKeys(longer, u"{SCROLLLOCKSCROLLLOCKSCROLLLOCK}a", false));
  EXPECT_EQ(longer.Keys(), "A↓ A↑");
  ASSERT_EQ(longer.Boxes().size(), 1U);

  // Exactly twenty characters are still a name.
  FakeKeystrokePlatform twenty;
  EXPECT_TRUE(SendKeys(twenty, u"{LEFT 000000000000002}", false));
  // The 2 is the twentieth character. If the buffer held one fewer, the count would read as zero
  // and nothing would be played.
  EXPECT_EQ(twenty.event_count, 2U * 2U);
}

// Unlike an unknown key name, which shows a box and lets the sequence go on, a bad count throws
// and ends the call. The message quotes the count in upper case, as `two` becomes `'TWO'`. Spaces
// before a number are accepted, but one after it is not. 2147483648 fails because it is one above
// the largest signed 32-bit value, and the `$` row because nine hex digits do not fit in 32 bits.
TEST(SendKeysTest, ABadCountRaisesTheConversionErrorAndReleasesHeldKeys) {
  struct Case {
    const char16_t* keys;
    const char16_t* message;
    const char* events;
  } cases[] = {
      {u"{LEFT x}", u"'X' is not a valid integer value", ""},
      {u"{ }", u"'' is not a valid integer value", ""},
      {u"{LEFT 3 }", u"'3 ' is not a valid integer value", ""},
      {u"{LEFT }", u"'' is not a valid integer value", ""},
      {u"{LEFT 2147483648}", u"'2147483648' is not a valid integer value", ""},
      {u"{LEFT $123456789}", u"'$123456789' is not a valid integer value", ""},
      {u"^+{LEFT two}", u"'TWO' is not a valid integer value", "Ctrl↓ Shift↓ Shift↑ Ctrl↑"},
      {u"+(a{LEFT -}b", u"'-' is not a valid integer value", "Shift↓ A↓ A↑ Shift↑"},
      {u"a{TAB é}b", u"'é' is not a valid integer value", "A↓ A↑"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.keys));
    // Declared outside the `try` so that its log and key states can still be examined once the
    // exception has left `SendKeys`.
    FakeKeystrokePlatform platform;
    try {
      SendKeys(platform, c.keys, false);
      ADD_FAILURE() << "no ConvertError";
    } catch (const ConvertError& e) {
      EXPECT_EQ(Utf8(e.message()), Utf8(c.message));
      EXPECT_STREQ(e.what(), Utf8(c.message).c_str());
    }
    // Events played before the bad group stay played. Modifiers still held are released in reverse
    // order on the way out, so `^+{LEFT two}` gives Ctrl and Shift down, then Shift and Ctrl up.
    EXPECT_EQ(platform.Keys(), c.events) << "nothing after the group is read";
    EXPECT_TRUE(platform.Boxes().empty());
    EXPECT_FALSE(platform.AnyModifierDown());
  }
}

// What the call played before a box goes in before the box, and the rest
// after it; no box, one injection.
TEST(SendKeysTest, EachBoxComesAfterTheKeysBeforeIt) {
  // D is a delivery, E an event in it and B a box. For `^{F4` the Ctrl press is delivered, the box
  // is shown, and the release goes in a second delivery.
  const struct {
    const char16_t* keys;
    const char* entries;
  } cases[] = {
      {u"^+S", "DEEEEEEEE"},
      {u"a{XYZ}b", "DEEBDEE"},
      {u"aéb", "DEEBDEE"},
      {u"^{F4", "DEBDE"},
  };
  for (const auto& c : cases) {
    FakeKeystrokePlatform platform;
    SendKeys(platform, c.keys, false);
    std::string entries;
    for (const auto& e : platform.log) {
      // Any other kind of entry becomes `?`, which no expected string contains, so an unexpected
      // drain fails the comparison.
      entries += e.kind == FakeKeystrokePlatform::Entry::Delivery ? 'D'
                 : e.kind == FakeKeystrokePlatform::Entry::Event  ? 'E'
                 : e.kind == FakeKeystrokePlatform::Entry::Box    ? 'B'
                                                                  : '?';
    }
    EXPECT_EQ(entries, c.entries) << Utf8(c.keys);
  }
}

TEST(SendKeysTest, WaitDrainsOnceAfterTheWholeSequence) {
  FakeKeystrokePlatform platform;
  EXPECT_TRUE(SendKeys(platform, u"^+S", true));
  // One delivery, the eight events of `^+S` and one drain make ten. It is an assertion because
  // `front()` and `back()` must not be called on an empty log.
  ASSERT_EQ(platform.log.size(), 10U);
  EXPECT_EQ(platform.log.front().kind, FakeKeystrokePlatform::Entry::Delivery);
  EXPECT_EQ(platform.log.back().kind, FakeKeystrokePlatform::Entry::Drain);
}

TEST(SendKeysTest, ReadsOnlyUpToTheFirstNul) {
  // The second NUL keeps a reader that ran past the first one inside the array, where it would
  // show up as a played B.
  const char16_t keys[] = {u'a', u'\0', u'b', u'\0'};
  EXPECT_EQ(Play(keys).keys, "A↓ A↑");
}

TEST(SendKeysTest, CallsMayNestFromADispatchedMessage) {
  FakeKeystrokePlatform platform;
  // Gives the drain at the end of the outer call something to dispatch; that dispatch is what runs
  // the inner `SendKeys`.
  platform.pending.push_back({1, 0x0100, 'A', 0, 0, 0, 0});
  // The inner call passes false, so it plays its key without starting another drain from inside
  // the first.
  platform.on_dispatch = [&](const QueuedMessage&) { SendKeys(platform, u"b", false); };
  EXPECT_TRUE(SendKeys(platform, u"+a", true));
  EXPECT_EQ(platform.Keys(), "Shift↓ A↓ A↑ Shift↑ B↓ B↑") << "the inner call's keys come after";
}

// The twenty-character limit belongs to the text inside braces; the sequence as a whole is not
// cut, and 5000 letters give 10000 events.
TEST(SendKeysTest, LongSequencesArePlayedWhole) {
  std::u16string keys(5000, u'a');
  EXPECT_EQ(Play(keys.c_str()).keys, Repeat("A↓ A↑", 5000));
}

}  // namespace
}  // namespace pagelift

// When the program can tell that its own key sequence did not go in whole.
#include "watch/delivery_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace pagelift {
namespace {

constexpr std::uint8_t kCtrl = 0xA2;   // left Ctrl, as the watch sees it
constexpr std::uint8_t kShift = 0xA0;  // left Shift
constexpr std::uint8_t kS = 'S';
constexpr std::uint8_t kEnter = 0x0D;
// Made-up handles; the tests need only that the two differ.
constexpr auto kViewer = static_cast<WindowHandle>(0x10);
constexpr auto kOther = static_cast<WindowHandle>(0x20);

// The defaults describe a key that went in normally. The last two flags have opposite senses:
// held_back spoils a press when true, modifiers_down when false.
struct Event {
  std::uint8_t vk;
  bool up;
  WindowHandle front = kViewer;
  bool held_back = false;
  bool modifiers_down = true;  // what the system says of the held modifiers
};

// Only presses are judged by their front, so a dialog that appears before the releases does no
// harm. Once a press has gone elsewhere, later events in the viewer do not mend the sequence.
TEST(DeliveryCheck, ASequenceIsWholeOnlyWhenEachPressReachedTheFirstFrontWithItsModifiers) {
  const struct {
    const char* name;
    std::vector<Event> events;
    bool whole;
  } cases[] = {
      {"Ctrl+Shift+S into one window",
       {{kCtrl, false}, {kShift, false}, {kS, false}, {kS, true}, {kShift, true}, {kCtrl, true}},
       true},
      {"the dialog it asked for is in front for the releases",
       {{kCtrl, false},
        {kShift, false},
        {kS, false},
        {kS, true, kOther},
        {kShift, true, kOther},
        {kCtrl, true, kOther}},
       true},
      {"the front changed before the S",
       {{kCtrl, false},
        {kShift, false},
        {kS, false, kOther},
        {kS, true},
        {kShift, true},
        {kCtrl, true}},
       false},
      {"the front changed between the modifiers",
       {{kCtrl, false}, {kShift, false, kOther}, {kS, false, kOther}, {kS, true}},
       false},
      {"the S held back",
       {{kCtrl, false}, {kS, false, kViewer, true}, {kS, true}, {kCtrl, true}},
       false},
      {"Ctrl no longer down when the S came",
       {{kCtrl, false}, {kShift, false}, {kS, false, kViewer, false, false}, {kS, true}},
       false},
      {"a key alone needs no modifier",
       {{kEnter, false, kViewer, false, false}, {kEnter, true}},
       true},
  };
  for (const auto& c : cases) {
    DeliveryCheck check;
    check.Begin();
    for (const Event& e : c.events) {
      // Note takes held_back before the front, the reverse of their order in Event. The callback
      // gives the scripted answer about the modifiers; for Enter alone it is false, and the
      // sequence still counts as whole.
      check.Note(e.vk, e.up, e.held_back, e.front,
                 [&](const DeliveryCheck&) { return e.modifiers_down; });
    }
    EXPECT_EQ(check.Whole(), c.whole) << c.name;
  }
}

// BrokenBefore is asked about the window in front before the next press is noted. It compares that
// window with the one the first press went to, so it has nothing to object to until a press is in.
TEST(DeliveryCheck, APressAfterTheFrontChangedFindsTheSequenceBroken) {
  DeliveryCheck check;
  check.Begin();
  EXPECT_FALSE(check.BrokenBefore(kOther)) << "nothing went in yet";
  check.Note(kCtrl, false, false, kViewer, [](const DeliveryCheck&) { return true; });
  EXPECT_FALSE(check.BrokenBefore(kViewer));
  EXPECT_TRUE(check.BrokenBefore(kOther));
}

TEST(DeliveryCheck, EachSequenceIsJudgedFromItsOwnBeginning) {
  DeliveryCheck check;
  check.Begin();
  check.Note(kS, false, true, kViewer, [](const DeliveryCheck&) { return true; });
  EXPECT_FALSE(check.Whole());
  // Begin must clear the break left by the S held back above, and let the next press set the front
  // anew, here kOther.
  check.Begin();
  check.Note(kS, false, false, kOther, [](const DeliveryCheck&) { return true; });
  check.Note(kS, true, false, kOther, [](const DeliveryCheck&) { return true; });
  EXPECT_TRUE(check.Whole()) << "another window in front from the start is no break";
}

}  // namespace
}  // namespace pagelift

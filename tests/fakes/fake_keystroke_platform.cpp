// The keystroke tests' platform: a recording keyboard on a US English layout
// and a scripted desktop.
#include "tests/fakes/fake_keystroke_platform.h"

#include <string_view>

#include "base/text_case.h"
#include "keys/key_events.h"
#include "keys/window_activation.h"

namespace pagelift::testing {
namespace {

// US English layout: the chord VkKeyScanW gives for each printable ASCII
// character from ' ' to '~' (0x100 is Shift).
constexpr std::uint16_t kUsLayout[95] = {
    0x020, 0x131, 0x1DE, 0x133, 0x134, 0x135, 0x137, 0x0DE,  //  !"#$%&'
    0x139, 0x130, 0x138, 0x1BB, 0x0BC, 0x0BD, 0x0BE, 0x0BF,  // ()*+,-./
    0x030, 0x031, 0x032, 0x033, 0x034, 0x035, 0x036, 0x037,  // 01234567
    0x038, 0x039, 0x1BA, 0x0BA, 0x1BC, 0x0BB, 0x1BE, 0x1BF,  // 89:;<=>?
    0x132, 0x141, 0x142, 0x143, 0x144, 0x145, 0x146, 0x147,  // @ABCDEFG
    0x148, 0x149, 0x14A, 0x14B, 0x14C, 0x14D, 0x14E, 0x14F,  // HIJKLMNO
    0x150, 0x151, 0x152, 0x153, 0x154, 0x155, 0x156, 0x157,  // PQRSTUVW
    0x158, 0x159, 0x15A, 0x0DB, 0x0DC, 0x0DD, 0x136, 0x1BD,  // XYZ[\]^_
    0x0C0, 0x041, 0x042, 0x043, 0x044, 0x045, 0x046, 0x047,  // `abcdefg
    0x048, 0x049, 0x04A, 0x04B, 0x04C, 0x04D, 0x04E, 0x04F,  // hijklmno
    0x050, 0x051, 0x052, 0x053, 0x054, 0x055, 0x056, 0x057,  // pqrstuvw
    0x058, 0x059, 0x05A, 0x1DB, 0x1DC, 0x1DD, 0x1C0,         // xyz{|}~
};

// One row of the name table that NameOf searches; the name is what Keys() prints for that key.
struct KeyName {
  std::uint8_t vk;
  const char* name;
};
constexpr KeyName kKeyNames[] = {
    {vk::Cancel, "Break"},   {vk::Back, "Back"},     {vk::Tab, "Tab"},
    {vk::Return, "Enter"},   {vk::Shift, "Shift"},   {vk::Control, "Ctrl"},
    {vk::Menu, "Alt"},       {vk::Escape, "Esc"},    {vk::Prior, "PgUp"},
    {vk::Next, "PgDn"},      {vk::End, "End"},       {vk::Home, "Home"},
    {vk::Left, "Left"},      {vk::Up, "Up"},         {vk::Right, "Right"},
    {vk::Down, "Down"},      {vk::Insert, "Ins"},    {vk::Delete, "Del"},
    {vk::F4, "F4"},          {vk::Oem4, "["},        {vk::Oem6, "]"},
    {vk::Capital, "Caps"},   {vk::Print, "Print"},   {0x20, "Space"},
    {vk::LShift, "LShift"},  {vk::RShift, "RShift"}, {vk::LControl, "LCtrl"},
    {vk::RControl, "RCtrl"}, {vk::LMenu, "LAlt"},    {vk::RMenu, "RAlt"},
    {vk::LWin, "LWin"},      {vk::RWin, "RWin"},     {vk::Unassigned, "Mask"},
};

// Looks in the table first, then takes digits and capital letters as their own names, since their
// key codes equal their ASCII codes. Any other key prints as its decimal code, so 0x70 becomes
// "vk112".
std::string NameOf(std::uint8_t vk) {
  for (const KeyName& k : kKeyNames) {
    if (k.vk == vk) return k.name;
  }
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  return "vk" + std::to_string(vk);
}

}  // namespace

// 37 is odd, so multiplying by it modulo 256 never sends two keys to one code. For 0x41 it gives
// 65 * 37 + 11 = 2416, whose low byte is 0x70.
std::uint8_t FakeKeystrokePlatform::ScanCodeFor(std::uint8_t vk) {
  // Arbitrary but distinct per key; 0 for the keys that have none.
  return vk == vk::Cancel ? 0 : static_cast<std::uint8_t>((vk * 37 + 11) & 0xFF);
}

// Looks at injected presses alone: keys in held_by_others do not count, nor do the left and right
// variants, which have entries of their own in pressed_.
bool FakeKeystrokePlatform::AnyModifierDown() const {
  return pressed_[vk::Shift] != 0 || pressed_[vk::Control] != 0 || pressed_[vk::Menu] != 0;
}

// Built from the Event entries of the log, so it stays empty while record_events is false. An
// extended press of the left arrow reads "Left*↓".
std::string FakeKeystrokePlatform::Keys() const {
  std::string out;
  for (const Entry& e : log) {
    if (e.kind != Entry::Event) continue;
    if (!out.empty()) out += ' ';
    out += NameOf(e.event.vk);
    if (e.event.flags & key_event_flag::ExtendedKey) out += '*';
    out += (e.event.flags & key_event_flag::KeyUp) ? "↑" : "↓";
  }
  return out;
}

// Flattens all injections into one sequence; where one ended and the next began shows only in the
// log's Delivery entries.
std::vector<KeyEvent> FakeKeystrokePlatform::Events() const {
  std::vector<KeyEvent> out;
  for (const Entry& e : log) {
    if (e.kind == Entry::Event) out.push_back(e.event);
  }
  return out;
}

std::vector<std::u16string> FakeKeystrokePlatform::Boxes() const {
  std::vector<std::u16string> out;
  for (const Entry& e : log) {
    if (e.kind == Entry::Box) out.push_back(e.text);
  }
  return out;
}

// Each call counts as one delivery, even with an empty span, so a test can tell one batch of four
// events from four single ones.
void FakeKeystrokePlatform::InjectKeyEvents(std::span<const KeyEvent> events) {
  ++deliveries;
  if (record_events) log.push_back({Entry::Delivery, {}, {}, 0});
  for (const KeyEvent& e : events) {
    // Counted and applied to pressed_ even when nothing is logged, so Pressed() stays right with
    // record_events off.
    ++event_count;
    // Like the system's key state: any up event lets the key go.
    pressed_[e.vk] = (e.flags & key_event_flag::KeyUp) ? 0 : 1;
    // An injected release also ends another person's hold on the key, after which IsKeyDown
    // reports it up. An injected press leaves held_by_others alone.
    if (e.flags & key_event_flag::KeyUp) held_by_others[e.vk] = false;
    if (record_events) log.push_back({Entry::Event, e, {}, 0});
  }
}

// For 0x41 the result is 0xE170: a caller that forgets to mask off the high byte gets a wrong scan
// code.
std::uint32_t FakeKeystrokePlatform::MapVirtualKeyToScanCode(std::uint8_t vk) {
  ++scan_lookups;
  // The high byte is set to show that only the low byte counts.
  return 0xE100U | ScanCodeFor(vk);
}

// Passes on only the low bit, the toggle state, so the result is 0 or 1 and never says that a key
// is down.
std::int16_t FakeKeystrokePlatform::ReadKeyState(std::uint8_t vk) {
  return static_cast<std::int16_t>(key_states[vk] & 1);
}

// A scripted failure leaves the caller's table untouched.
bool FakeKeystrokePlatform::ReadKeyboardState(KeyStates& states) {
  if (keyboard_state_fails) return false;
  states = key_states;
  return true;
}

void FakeKeystrokePlatform::WriteKeyboardState(const KeyStates& states) {
  key_states = states;
}

// A found message is not logged here but when it is dispatched; only the peek that finds the queue
// empty adds an entry. Messages that on_dispatch appends are found by the next peek.
bool FakeKeystrokePlatform::PeekKeyboardMessage(QueuedMessage& message) {
  if (pending.empty()) {
    if (record_events) log.push_back({Entry::Drain, {}, {}, 0});
    return false;
  }
  message = pending.front();
  pending.pop_front();
  return true;
}

void FakeKeystrokePlatform::TranslateQueuedMessage(const QueuedMessage&) {}

void FakeKeystrokePlatform::DispatchQueuedMessage(const QueuedMessage& message) {
  // Logged before the callback runs, so whatever the callback injects comes after this entry.
  if (record_events) log.push_back({Entry::Dispatch, {}, {}, message.message});
  if (on_dispatch) on_dispatch(message);
}

// The low byte is the key and the high byte the modifiers, 1 for Shift and 2 for Ctrl. 'A' is
// entry 0x41 - 0x20 = 33 of the table, 0x141: Shift and the A key.
std::uint16_t FakeKeystrokePlatform::ScanCharToKey(char16_t unit) {
  if (unit >= 0x20 && unit <= 0x7E) return kUsLayout[unit - 0x20];
  // These cases must come before the Ctrl range below, which also covers 8, 9 and 13: Tab would
  // otherwise turn into 0x249, Ctrl+I. A plain control character such as 3 gives 0x243, Ctrl+C.
  switch (unit) {
    case u'\b':
      return vk::Back;
    case u'\t':
      return vk::Tab;
    case u'\r':
      return vk::Return;
    case 0x1B:
      return vk::Escape;
    default:
      break;
  }
  // The other control characters from 1 to 26 are Ctrl and the letter.
  if (unit >= 0x01 && unit <= 0x1A) return static_cast<std::uint16_t>(0x240 + unit);
  // VkKeyScanW's answer for a character the layout cannot type, here for 0, 0x1C to 0x1F and
  // everything above '~'.
  return 0xFFFF;
}

// Code page 1252 as far as Latin-1 reaches; everything else is "?".
std::string FakeKeystrokePlatform::ToAnsi(char16_t unit) {
  return std::string(1, unit < 0x100 ? static_cast<char>(unit) : '?');
}

std::u16string FakeKeystrokePlatform::FromAnsi(std::string_view text) {
  std::u16string out;
  // Widened through unsigned char because char may be signed: the byte 0xE9 would otherwise become
  // 0xFFE9 instead of 0x00E9.
  for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

void FakeKeystrokePlatform::ShowMessageBox(std::u16string_view text, std::u16string_view caption) {
  // Logged whatever record_events says, as "caption: text".
  log.push_back({Entry::Box, {}, std::u16string(caption) + u": " + std::u16string(text), 0});
}

// Handles count up from 0x100 and are not reused, so the handle of a closed window never comes to
// mean a newer one.
WindowHandle FakeKeystrokePlatform::AddWindow(std::u16string title, bool minimized) {
  const auto handle = static_cast<WindowHandle>(next_handle_++);
  windows.push_back({handle, std::move(title), true, minimized, true, kOtherProcess});
  return handle;
}

// The entry is only marked closed, not erased, so the positions that a running enumeration counts
// by stay put.
void FakeKeystrokePlatform::CloseWindow(WindowHandle window) {
  if (Window* w = Find(window)) w->open = false;
}

// Closed windows count as absent. The pointer holds only until a window is added, as the vector
// may then move.
FakeKeystrokePlatform::Window* FakeKeystrokePlatform::Find(WindowHandle window) {
  for (Window& w : windows) {
    if (w.handle == window && w.open) return &w;
  }
  return nullptr;
}

// As the platform compares whole titles: without regard to case.
WindowHandle FakeKeystrokePlatform::FindTopLevelWindow(WindowHandle after, const char16_t* title) {
  // The hook runs before the search, so a window it closes is no longer found.
  Before("find");
  // With a starting window, matches count only after it has been passed; a closed window still
  // serves as that marker, as only the handle is compared.
  bool past = after == WindowHandle::None;
  for (const Window& w : windows) {
    if (past && w.open && EqualIgnoringAsciiCase(w.title, title)) return w.handle;
    if (w.handle == after) past = true;
  }
  return WindowHandle::None;
}

void FakeKeystrokePlatform::EnumTopLevelWindows(EnumWindowsCallback callback,
                                                std::intptr_t context) {
  Before("enum");
  // NOLINTNEXTLINE(modernize-loop-convert): by index, as a callback may close windows or add them
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].open && !callback(windows[i].handle, context)) return;
  }
}

void FakeKeystrokePlatform::ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) {
  Before("title");
  const Window* w = Find(window);
  const std::u16string title = w ? w->title : std::u16string();
  // The capacity includes the terminator and must be at least 1: with 4, "Report" is read as
  // "Rep".
  const std::size_t n = std::min<std::size_t>(title.size(), static_cast<std::size_t>(capacity - 1));
  title.copy(buffer, n);
  buffer[n] = u'\0';
}

void FakeKeystrokePlatform::SendSysCommand(WindowHandle window, std::uint32_t command,
                                           std::intptr_t lParam) {
  Before("syscommand");
  const std::string target = std::to_string(static_cast<std::uintptr_t>(window));
  const bool addressed_to_itself =
      static_cast<std::uintptr_t>(lParam) == static_cast<std::uintptr_t>(window);
  const char* name = command == sys_command::HotKey    ? "hotkey "
                     : command == sys_command::Restore ? "restore "
                                                       : "syscommand ";
  // Recorded even when the window is closed, so a test sees the attempt as well as its effect.
  requests.push_back(name + target + (addressed_to_itself ? "" : " (other lParam)"));
  Window* w = Find(window);
  // Only Restore changes the window; a HotKey request is recorded and moves nothing to the front.
  if (w && command == sys_command::Restore) w->minimized = false;
}

void FakeKeystrokePlatform::BringToForeground(WindowHandle window) {
  Before("foreground");
  requests.push_back("foreground " + std::to_string(static_cast<std::uintptr_t>(window)));
  if (Find(window)) foreground = window;
}

int FakeKeystrokePlatform::ReadDialogButtons(WindowHandle dialog, DialogButton* buttons,
                                             int capacity) {
  const Window* w = Find(dialog);
  if (!w) return 0;
  int count = 0;
  for (const DialogButton& button : w->buttons) {
    // Stops at the caller's capacity, so the returned count is what was written and not how many
    // buttons there are.
    if (count == capacity) break;
    buttons[count++] = button;
  }
  return count;
}

bool FakeKeystrokePlatform::AnswersMessages(WindowHandle window) {
  const Window* w = Find(window);
  return w && w->answers;
}

bool FakeKeystrokePlatform::IsWindowVisible(WindowHandle window) {
  const Window* w = Find(window);
  return w && w->visible;
}

std::uint32_t FakeKeystrokePlatform::WindowProcess(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->process : 0;
}

}  // namespace pagelift::testing

// The keystroke automation on the real Win32 desktop.
#include "keys/keystroke_platform_win32.h"

#include <windows.h>

#include <exception>
#include <vector>

#include "base/wide_text.h"
#include "win/message_pump.h"

namespace pagelift {
namespace {

// Carries out the platform's calls with Win32 functions, converting handles, messages and UTF-16
// text on the way in and out. Key events leave through InjectKeyEvents as one batch, while the
// calling thread's keyboard messages come back through peek, translate and dispatch as plain
// copies of MSG. The window calls find, describe and activate windows; the two that can change the
// front, SendSysCommand and BringToForeground, first run the callback the object holds, if one is
// set.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text passes to the W calls as is");

HWND ToHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}
WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}
MSG ToMsg(const QueuedMessage& m) {
  MSG msg{};
  msg.hwnd = reinterpret_cast<HWND>(m.window);
  msg.message = m.message;
  msg.wParam = static_cast<WPARAM>(m.wParam);
  msg.lParam = static_cast<LPARAM>(m.lParam);
  msg.time = m.time;
  msg.pt.x = m.x;
  msg.pt.y = m.y;
  return msg;
}

// Carries the callback through EnumWindows and an exception back out of it:
// nothing may unwind through the system's frames.
struct Enumeration {
  EnumWindowsCallback callback;
  std::intptr_t context;
  // Stays null unless the callback threw.
  std::exception_ptr error;
};

BOOL CALLBACK EnumerateOne(HWND window, LPARAM lParam) noexcept {
  auto& enumeration = *reinterpret_cast<Enumeration*>(lParam);
  try {
    // A false from the callback ends the enumeration early, just as an exception does; only the
    // stored error tells the two apart.
    return enumeration.callback(FromHwnd(window), enumeration.context) ? TRUE : FALSE;
  } catch (...) {
    enumeration.error = std::current_exception();
    return FALSE;
  }
}

}  // namespace

// SendInput puts the whole array into the input stream at once: neither a
// person's key nor another program's injected input can come between its
// events.
void InjectMarked(std::span<const KeyEvent> events, std::uintptr_t mark) {
  if (events.empty()) return;
  std::vector<INPUT> inputs(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = events[i].vk;
    inputs[i].ki.wScan = events[i].scan;
    inputs[i].ki.dwFlags = events[i].flags;
    inputs[i].ki.dwExtraInfo = mark;
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Each event carries the program's mark for its keyboard watch.
void Win32KeystrokePlatform::InjectKeyEvents(std::span<const KeyEvent> events) {
  InjectMarked(events, kOwnKeyEventMark);
  injected_ += events.size();
}

bool Win32KeystrokePlatform::IsKeyDown(std::uint8_t vk) {
  // The top bit means down at this moment; the low bit, about earlier presses, is masked off.
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

std::uint32_t Win32KeystrokePlatform::MapVirtualKeyToScanCode(std::uint8_t vk) {
  return MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
}

std::int16_t Win32KeystrokePlatform::ReadKeyState(std::uint8_t vk) {
  // Unlike IsKeyDown, this follows the keyboard messages the thread has already taken from its
  // queue, so it can lag behind the keyboard.
  return GetKeyState(vk);
}

bool Win32KeystrokePlatform::ReadKeyboardState(KeyStates& states) {
  return GetKeyboardState(states.data()) != 0;
}

void Win32KeystrokePlatform::WriteKeyboardState(const KeyStates& states) {
  // SetKeyboardState takes a pointer to non-const, hence the copy.
  KeyStates copy = states;
  SetKeyboardState(copy.data());
}

bool Win32KeystrokePlatform::PeekKeyboardMessage(QueuedMessage& message) {
  MSG msg;
  // PM_REMOVE takes the message off the queue, so a caller that does not dispatch it loses it.
  // False means no keyboard message was waiting.
  if (!PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) return false;
  message.window = reinterpret_cast<std::uintptr_t>(msg.hwnd);
  message.message = msg.message;
  message.wParam = msg.wParam;
  message.lParam = msg.lParam;
  message.time = msg.time;
  message.x = msg.pt.x;
  message.y = msg.pt.y;
  return true;
}

void Win32KeystrokePlatform::TranslateQueuedMessage(const QueuedMessage& message) {
  const MSG msg = ToMsg(message);
  // The resulting character message is posted to the same queue and lies within the peeked range,
  // so a later peek returns it.
  TranslateMessage(&msg);
}

void Win32KeystrokePlatform::DispatchQueuedMessage(const QueuedMessage& message) {
  const MSG msg = ToMsg(message);
  DispatchMessageW(&msg);
}

std::uint16_t Win32KeystrokePlatform::ScanCharToKey(char16_t unit) {
  // The low byte is the key and the high byte the modifier bits: on a US layout "A" gives 0x0141,
  // Shift with key 0x41. The -1 for no key becomes 0xFFFF through the cast.
  return static_cast<std::uint16_t>(VkKeyScanW(static_cast<wchar_t>(unit)));
}

std::string Win32KeystrokePlatform::ToAnsi(char16_t unit) {
  const wchar_t wide = static_cast<wchar_t>(unit);
  char bytes[4];
  const int n = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, nullptr);
  // A failed conversion gives an empty string.
  return std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::u16string Win32KeystrokePlatform::FromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call only measures. As the length is passed explicitly, n counts no terminator and
  // is the exact size of the result.
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::u16string wide(n > 0 ? static_cast<std::size_t>(n) : 0, u'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, Wide(wide.data()), n);
  }
  return wide;
}

void Win32KeystrokePlatform::ShowMessageBox(std::u16string_view text, std::u16string_view caption) {
  // A view need not end in a null, which MessageBoxW requires, so both texts are copied into
  // strings.
  const std::u16string t(text);
  const std::u16string c(caption);
  MessageBoxW(nullptr, Wide(t.c_str()), Wide(c.c_str()), MB_OK);
}

WindowHandle Win32KeystrokePlatform::FindTopLevelWindow(WindowHandle after, const char16_t* title) {
  return FromHwnd(FindWindowExW(nullptr, ToHwnd(after), nullptr, Wide(title)));
}

void Win32KeystrokePlatform::EnumTopLevelWindows(EnumWindowsCallback callback,
                                                 std::intptr_t context) {
  Enumeration enumeration{callback, context, nullptr};
  // EnumWindows returns only when the enumeration is over, so the callback may use this local by
  // pointer.
  EnumWindows(EnumerateOne, reinterpret_cast<LPARAM>(&enumeration));
  if (enumeration.error) std::rethrow_exception(enumeration.error);
}

void Win32KeystrokePlatform::ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) {
  if (capacity <= 0) return;
  // Emptied first, so that a failed read leaves an empty title instead of old text.
  buffer[0] = u'\0';
  GetWindowTextW(ToHwnd(window), Wide(buffer), capacity);
  buffer[capacity - 1] = u'\0';
}

void Win32KeystrokePlatform::SendSysCommand(WindowHandle window, std::uint32_t command,
                                            std::intptr_t lParam) {
  if (before_front_change_) before_front_change_();
  DWORD_PTR result = 0;
  // A hung thread ends the wait early, a slow one at the timeout; neither is reported to the
  // caller.
  SendMessageTimeoutW(ToHwnd(window), WM_SYSCOMMAND, command, lParam, SMTO_ABORTIFHUNG,
                      request_timeout_ms_, &result);
}

// Another thread's window becomes the foreground when that thread has
// handled the request, which may come after this call returns; keys sent
// meanwhile would still go to the window before. So it waits, briefly, for
// the change to show, and gives up quietly when the system refuses it.
void Win32KeystrokePlatform::BringToForeground(WindowHandle window) {
  if (before_front_change_) before_front_change_();
  HWND hwnd = ToHwnd(window);
  SetForegroundWindow(hwnd);
  WaitAnsweringSent(kForegroundSettleMs, kForegroundPollMs,
                    [hwnd] { return GetForegroundWindow() == hwnd; });
}

bool Win32KeystrokePlatform::IsWindowVisible(WindowHandle window) {
  // The leading :: reaches the system's function; the bare name would find this member.
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

std::uint32_t Win32KeystrokePlatform::WindowProcess(WindowHandle window) {
  // Stays 0 when the handle names no window.
  DWORD process = 0;
  GetWindowThreadProcessId(ToHwnd(window), &process);
  return process;
}

std::uint32_t Win32KeystrokePlatform::OwnProcess() {
  return GetCurrentProcessId();
}

WindowHandle Win32KeystrokePlatform::ForegroundWindow() {
  return FromHwnd(GetForegroundWindow());
}

bool Win32KeystrokePlatform::IsShellWindow(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  if (hwnd == GetDesktopWindow() || hwnd == GetShellWindow()) return true;
  // The taskbars and the desktop's own windows, by the classes the shell
  // gives them; GetShellWindow names only one of them.
  static constexpr const wchar_t* kShellClasses[] = {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd",
                                                     L"Progman", L"WorkerW"};
  wchar_t name[64] = {};
  // A class name cut to 63 characters cannot equal one of these shorter names, so the buffer size
  // does not affect the answer.
  if (GetClassNameW(hwnd, name, 64) == 0) return false;
  for (const wchar_t* shell_class : kShellClasses) {
    // Window class names ignore case, so the comparison does too.
    if (lstrcmpiW(name, shell_class) == 0) return true;
  }
  return false;
}

WindowHandle Win32KeystrokePlatform::WindowOwner(WindowHandle window) {
  // Zero when the window has no owner.
  return FromHwnd(GetWindow(ToHwnd(window), GW_OWNER));
}

bool Win32KeystrokePlatform::IsWindowEnabled(WindowHandle window) {
  return ::IsWindowEnabled(ToHwnd(window)) != FALSE;
}

namespace {

struct ButtonReading {
  HWND focus;
  DialogButton* buttons;
  int capacity;
  int count;
};

// The push buttons among a dialog's controls, shown ones only (a message box
// may keep the buttons it does not use hidden).
BOOL CALLBACK ReadOneButton(HWND control, LPARAM lParam) noexcept {
  auto& reading = *reinterpret_cast<ButtonReading*>(lParam);
  wchar_t name[16] = {};
  if (reading.count >= reading.capacity) return FALSE;
  if (!::IsWindowVisible(control) || GetClassNameW(control, name, 16) == 0 ||
      lstrcmpiW(name, L"Button") != 0) {
    return TRUE;
  }
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return TRUE;
  DialogButton& button = reading.buttons[reading.count++];
  button.id = GetDlgCtrlID(control);
  button.focused = control == reading.focus;
  button.is_default = type == BS_DEFPUSHBUTTON;
  return TRUE;
}

}  // namespace

// The focus is the dialog's thread's, which another process's thread reads
// through the system; the buttons' ids and styles any thread may read.
int Win32KeystrokePlatform::ReadDialogButtons(WindowHandle dialog, DialogButton* buttons,
                                              int capacity) {
  HWND hwnd = ToHwnd(dialog);
  const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
  if (thread == 0 || capacity <= 0) return 0;
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  ButtonReading reading{GetGUIThreadInfo(thread, &gui) ? gui.hwndFocus : nullptr, buttons, capacity,
                        0};
  EnumChildWindows(hwnd, ReadOneButton, reinterpret_cast<LPARAM>(&reading));
  return reading.count;
}

// The command a click on the button sends its dialog, posted: a click
// itself (BM_CLICK) first gives the button the focus, which may activate
// its dialog; and a dialog that answers by opening another (the Save As its
// question) would hold up a sent message until that one is answered.
bool Win32KeystrokePlatform::PressDialogButton(WindowHandle dialog, std::int32_t id) {
  HWND hwnd = ToHwnd(dialog);
  HWND button = GetDlgItem(hwnd, id);
  if (!button || !::IsWindowVisible(button) || !::IsWindowEnabled(button)) return false;
  return PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)) != FALSE;
}

// A message that does nothing, which a thread that takes its messages
// answers at once; one that is hung is not waited for at all.
bool Win32KeystrokePlatform::AnswersMessages(WindowHandle window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(ToHwnd(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result) !=
         0;
}

}  // namespace pagelift

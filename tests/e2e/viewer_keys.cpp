// The key presses and the characters the test viewer takes, named and logged.
#include "tests/e2e/viewer_keys.h"

#include <cwchar>

namespace pagelift::viewer {
namespace {

struct NamedKeyEntry {
  UINT vk;
  const wchar_t* name;
};

constexpr NamedKeyEntry kNamedKeys[] = {
    {VK_RETURN, L"Enter"},   {VK_ESCAPE, L"Esc"}, {VK_TAB, L"Tab"},    {VK_SPACE, L"Space"},
    {VK_BACK, L"Backspace"}, {VK_DELETE, L"Del"}, {VK_INSERT, L"Ins"}, {VK_HOME, L"Home"},
    {VK_END, L"End"},        {VK_PRIOR, L"PgUp"}, {VK_NEXT, L"PgDn"},  {VK_LEFT, L"Left"},
    {VK_RIGHT, L"Right"},    {VK_UP, L"Up"},      {VK_DOWN, L"Down"},
};

const wchar_t* NamedKey(UINT vk) {
  for (const NamedKeyEntry& entry : kNamedKeys) {
    if (entry.vk == vk) return entry.name;
  }
  return nullptr;
}

bool IsModifier(UINT vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

bool Held(int vk) {
  return GetKeyState(vk) < 0;
}

std::wstring TitleOf(HWND window) {
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  return title;
}

// A printable character as the log names it: itself, or "Space", since a
// space would end the field; "Alt+" before one that came with Alt held
// (WM_SYSCHAR), which a dialog takes as its button's mnemonic. Empty for a
// control character: Ctrl+S and Enter make those too, and are logged as keys.
std::wstring CharName(wchar_t c, bool alt) {
  if (c < L' ' || c == 0x7F) return {};
  const std::wstring character = c == L' ' ? std::wstring(L"Space") : std::wstring(1, c);
  return alt ? L"Alt+" + character : character;
}

}  // namespace

std::wstring KeyName(UINT vk, bool ctrl, bool alt, bool shift) {
  if (IsModifier(vk)) return {};
  std::wstring key;
  if (const wchar_t* named = NamedKey(vk)) {
    key = named;
  } else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    key = static_cast<wchar_t>(vk);
  } else if (vk >= VK_F1 && vk <= VK_F24) {
    key = L"F" + std::to_wstring(vk - VK_F1 + 1);
  } else {
    wchar_t hex[16];
    std::swprintf(hex, 16, L"VK_0x%02X", vk & 0xFFu);
    key = hex;
  }
  std::wstring name;
  if (ctrl) name += L"Ctrl+";
  if (alt) name += L"Alt+";
  if (shift) name += L"Shift+";
  return name + key;
}

KeyLogger* KeyLogger::active_ = nullptr;

KeyLogger::KeyLogger(const Log& log, const wchar_t* main_class)
    : log_(log),
      main_class_(main_class),
      hook_(SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId())) {
  active_ = this;
  if (!hook_) log_.Write(L"error", L"no key hook: error " + std::to_wstring(GetLastError()));
}

KeyLogger::~KeyLogger() {
  if (hook_) UnhookWindowsHookEx(hook_);
  active_ = nullptr;
}

LRESULT CALLBACK KeyLogger::OnMessage(int code, WPARAM wParam, LPARAM lParam) noexcept {
  // A peek that leaves the message in the queue would log it twice.
  if (code == HC_ACTION && wParam == PM_REMOVE && active_) {
    const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) active_->LogKey(msg);
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) active_->LogChar(msg);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void KeyLogger::LogKey(const MSG& msg) const noexcept {
  try {
    // Alt shows in the message itself; the key state follows the queue.
    const bool alt =
        (msg.message == WM_SYSKEYDOWN && (msg.lParam & (LPARAM{1} << 29))) || Held(VK_MENU);
    const std::wstring key =
        KeyName(static_cast<UINT>(msg.wParam), Held(VK_CONTROL), alt, Held(VK_SHIFT));
    if (key.empty()) return;
    log_.Write(L"key", WindowOf(msg) + L" " + key);
  } catch (...) {
    // Out of memory for one line: that key goes unlogged.
  }
}

void KeyLogger::LogChar(const MSG& msg) const noexcept {
  try {
    const std::wstring character =
        CharName(static_cast<wchar_t>(msg.wParam), msg.message == WM_SYSCHAR);
    if (character.empty()) return;
    log_.Write(L"char", WindowOf(msg) + L" " + character);
  } catch (...) {
    // Out of memory for one line: that character goes unlogged.
  }
}

std::wstring KeyLogger::WindowOf(const MSG& msg) const {
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : GetActiveWindow();
  if (!root) return L"none";
  wchar_t class_name[64] = {};
  GetClassNameW(root, class_name, 64);
  return std::wcscmp(class_name, main_class_) == 0 ? L"main" : TitleOf(root);
}

}  // namespace pagelift::viewer

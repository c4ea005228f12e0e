// The end-to-end driver: Pagelift.exe worked from outside.
#include "tests/support/driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "keys/keystroke_platform_win32.h"
#include "keys/send_keys.h"
#include "tests/support/file_bytes.h"
#include "tests/support/x_input.h"
#include "win/handles.h"

namespace pagelift::e2e {
namespace {

// Paths past the old 260-character limit need the long form.
std::wstring Long(const std::wstring& path) {
  // This form is passed to the file system without being tidied up, so the path must be a full one
  // with a drive, backslashes and no "." or ".." parts.
  return L"\\\\?\\" + path;
}

// Works from the deepest level up, since a folder can only be removed once it is empty. A path
// that does not exist is no error: the search finds nothing and the final removal fails unnoticed.
// Failed deletions are not reported either.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  if (const FindHandle find(FindFirstFileW(Long(path + L"\\*").c_str(), &data)); find) {
    do {
      const std::wstring name = data.cFileName;
      // Both names turn up in a folder's listing; following them would recurse into the same
      // folder or climb into its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        // DeleteFileW refuses a read-only file, so its attributes are reset first.
        SetFileAttributesW(Long(child).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Long(child).c_str());
      }
    } while (FindNextFileW(find.get(), &data));
  }
  // The search handle went out of scope with the if above. While it was open it could have kept
  // the folder from going away.
  RemoveDirectoryW(Long(path).c_str());
}

// Creates the folders from the top down: for C:\a\b first C:\a, then C:\a\b. The search starts at
// index 3, past "C:\", so the drive itself is not tried. A folder that already exists makes
// CreateDirectoryW fail, which is ignored.
void MakeFolders(const std::wstring& path) {
  for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos;
       at = path.find(L'\\', at + 1)) {
    CreateDirectoryW(Long(path.substr(0, at)).c_str(), nullptr);
  }
  CreateDirectoryW(Long(path).c_str(), nullptr);
}

// What FindChild looks for and what it found. A window_class that is set decides alone; caption is
// read only when window_class is null, and must then not be null itself. found keeps its initial
// null when nothing matches.
struct ChildSearch {
  const wchar_t* window_class;
  const wchar_t* caption;
  HWND found;
};

// Returning TRUE asks for the next window and FALSE ends the enumeration, so the first match wins.
// Class names are compared without regard to case, as Windows treats them, but captions must match
// exactly. The enumeration also reaches children of children.
BOOL CALLBACK FindChild(HWND child, LPARAM lParam) {
  auto& search = *reinterpret_cast<ChildSearch*>(lParam);
  wchar_t text[256] = {};
  if (search.window_class) {
    GetClassNameW(child, text, 256);
    if (_wcsicmp(text, search.window_class) != 0) return TRUE;
  } else if ((GetWindowTextW(child, text, 256), std::wstring(text)) != search.caption) {
    return TRUE;
  }
  search.found = child;
  return FALSE;
}

// A null title accepts any title, and a null except leaves no window out.
struct ProcessWindowSearch {
  DWORD pid;
  const wchar_t* title;
  HWND except;
  HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<ProcessWindowSearch*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Hidden windows are passed over because a process can own top-level windows that are never
  // shown, and a search without a title would take one of those.
  if (pid != search.pid || window == search.except || !IsWindowVisible(window)) return TRUE;
  wchar_t text[256] = {};
  if (search.title && (GetWindowTextW(window, text, 256), std::wstring(text)) != search.title)
    return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

std::wstring DesktopFolder() {
  wchar_t desktop[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, 0, desktop);
  return desktop;
}

// Turns /tmp/a.pdf into Z:\tmp\a.pdf; Wine maps Z: to the Unix root by default. Each byte becomes
// one wide character, so the path is expected to be ASCII.
std::wstring WindowsPathOf(const std::string& unix_path) {
  std::wstring path = L"Z:";
  for (char c : unix_path) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

// Two default values make the association: .pdf names a class, and the class's open command holds
// the command line. The shell puts the document's path in place of %1, and the quotes keep a path
// with spaces in one argument. The keys are machine-wide, so the driver needs the right to write
// there.
void RegisterPdfViewer(const std::wstring& viewer) {
  const std::wstring command = L"\"" + viewer + L"\" \"%1\"";
  const auto set = [](const std::wstring& subkey, const std::wstring& value) {
    HKEY created = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + subkey).c_str(), 0, nullptr,
                        0, KEY_WRITE, nullptr, &created, nullptr);
    // The owner takes the key before the status is checked, so there is one place that closes it.
    const RegistryKey key(created);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot register the viewer");
    // The size is in bytes and includes the terminating zero: a value of 4 characters is stored as
    // 10 bytes.
    RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  };
  set(L".pdf", L"Pagelift.TestViewer");
  set(L"Pagelift.TestViewer\\shell\\open\\command", command);
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. The wait can therefore overrun timeout_ms by one poll plus the
// time done itself takes.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms, int poll_ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
  while (!done()) {
    if (GetTickCount64() >= end) return false;
    Sleep(static_cast<DWORD>(poll_ms));
  }
  return true;
}

DesktopTree::DesktopTree(const std::wstring& name) : path_(DesktopFolder() + L"\\" + name) {
  RemoveTree(path_);  // left over from a run that did not finish
  MakeFolders(path_);
}

DesktopTree::~DesktopTree() {
  RemoveTree(path_);
}

std::wstring DesktopTree::AddFile(const std::wstring& relative, bool hidden) {
  std::wstring path = path_ + L"\\" + relative;
  const std::size_t slash = path.rfind(L'\\');
  // Makes the parent folders only: for sub\a.pdf that is the tree's folder and sub. A backslash is
  // always found, since one was just added after path_.
  MakeFolders(path.substr(0, slash));
  const FileHandle file(CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
  if (!file) throw std::runtime_error("cannot write " + Utf8(path));
  DWORD written = 0;
  WriteFile(file.get(), kPdfBytes, sizeof kPdfBytes - 1, &written, nullptr);
  return path;
}

std::string DesktopTree::Bytes(const std::wstring& relative) const {
  return ReadWholeFile(Long(path_ + L"\\" + relative));
}

// Counts the marker's occurrences in the file's present bytes, so a file that never got one gives
// 0.
int DesktopTree::Resaves(const std::wstring& relative) const {
  const std::string bytes = Bytes(relative);
  int count = 0;
  for (std::size_t at = bytes.find(kResaveMarker); at != std::string::npos;
       at = bytes.find(kResaveMarker, at + 1)) {
    ++count;
  }
  return count;
}

std::string Utf8(const std::wstring& text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
  // Otherwise the first call measures and the second fills; with an explicit length neither counts
  // a terminating zero.
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// Each line holds milliseconds, process id, event and an optional detail, parted by tabs. A line
// with fewer than three fields, such as one not yet fully written, is skipped.
std::vector<ViewerEvent> ReadViewerLog(const std::wstring& log) {
  std::vector<ViewerEvent> events;
  std::istringstream in(ReadWholeFile(log));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string ms, pid;
    ViewerEvent event;
    if (!std::getline(fields, ms, '\t') || !std::getline(fields, pid, '\t') ||
        !std::getline(fields, event.event, '\t')) {
      continue;
    }
    // Read to the end of the line rather than to the next tab, so a detail may contain tabs
    // itself. Without a fourth field it stays empty.
    std::getline(fields, event.detail);
    event.ms = std::strtoull(ms.c_str(), nullptr, 10);
    event.pid = static_cast<DWORD>(std::strtoul(pid.c_str(), nullptr, 10));
    events.push_back(std::move(event));
  }
  return events;
}

std::vector<std::string> DetailsOf(const std::vector<ViewerEvent>& log, const std::string& event) {
  std::vector<std::string> details;
  for (const ViewerEvent& e : log) {
    if (e.event == event) details.push_back(e.detail);
  }
  return details;
}

// The process ids come from the "start" events. A process that can no longer be opened is passed
// over.
void EndViewers(const std::vector<ViewerEvent>& log) {
  for (const ViewerEvent& e : log) {
    if (e.event != "start") continue;
    if (const KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, e.pid)); process)
      TerminateProcess(process.get(), 1);
  }
}

Program::Program(const std::wstring& exe, const std::wstring& argument) {
  std::wstring command = L"\"" + exe + L"\"";
  if (!argument.empty()) command += L" \"" + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line buffer, hence the modifiable string and data()
  // instead of c_str().
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    throw std::runtime_error("cannot start " + Utf8(exe));
  }
  process_.reset(started.hProcess);
  thread_.reset(started.hThread);
  pid_ = started.dwProcessId;
}

Program::~Program() {
  if (Running()) {
    TerminateProcess(process_.get(), 1);
    // TerminateProcess returns before the process is really gone. The wait gives it up to 10 s to
    // let go of its files, which a later removal of the test's folders depends on.
    WaitForSingleObject(process_.get(), 10000);
  }
}

// The window is searched for until it is found once and then remembered, so later calls return at
// once, even after the window has closed. After a timeout the result is null and the next call
// searches again.
HWND Program::MainWindow(int timeout_ms) {
  if (!main_) {
    WaitUntil([&] { return (main_ = FindWindowOfProcess(L"Corvitan Pagelift")) != nullptr; },
              timeout_ms, 100);
  }
  return main_;
}

bool Program::Running() const {
  return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool Program::WaitForExit(int timeout_ms) {
  return WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
}

// Gives STILL_ACTIVE while the process runs, so the code means something only after WaitForExit
// has returned true.
DWORD Program::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

HWND Program::FindWindowOfProcess(const wchar_t* title, HWND except) const {
  ProcessWindowSearch search{pid_, title, except, nullptr};
  EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Program::Child(const wchar_t* window_class) {
  ChildSearch search{window_class, nullptr, nullptr};
  if (HWND main = MainWindow())
    EnumChildWindows(main, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The status bar answers WM_GETTEXT with its first panel's text.
std::wstring Program::StatusText() {
  return TextOf(Child(STATUSCLASSNAMEW));
}

// The result stays 0 when there is no progress bar or no answer within 15 s, so 0 alone does not
// prove that the bar stands at its start. The same holds for Max.
int Program::Position() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(Child(PROGRESS_CLASSW), PBM_GETPOS, 0, 0, SMTO_NORMAL, 15000, &result);
  return static_cast<int>(result);
}

int Program::Max() {
  DWORD_PTR result = 0;
  // With FALSE as its first argument PBM_GETRANGE answers with the upper limit; TRUE would ask for
  // the lower one.
  SendMessageTimeoutW(Child(PROGRESS_CLASSW), PBM_GETRANGE, FALSE, 0, SMTO_NORMAL, 15000, &result);
  return static_cast<int>(result);
}

HWND FindChildByCaption(HWND parent, const wchar_t* caption) {
  ChildSearch search{nullptr, caption, nullptr};
  EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// WM_GETTEXT is carried across processes by the system; the program may be
// inside a pause, so the answer can take a while.
std::wstring TextOf(HWND window) {
  if (!window) return {};
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  // The 512 counts the terminating zero, so longer text is cut at 511 characters.
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                           15000, &copied)) {
    return {};
  }
  return std::wstring(text, copied);
}

void Click(HWND button) {
  // Posted rather than sent: a button that opens a modal dialog would hold a sent message until
  // that dialog closed, and the driver could not work the dialog.
  PostMessageW(button, BM_CLICK, 0, 0);
}

void Type(const char16_t* keys) {
  Win32KeystrokePlatform platform;
  SendKeys(platform, keys, false);
}

// A tree item request as a 32-bit process lays it out, for the 32-bit
// product read by a 64-bit driver.
struct TreeItem32 {
  UINT mask;
  // Handles and pointers are held as 32-bit numbers here, which makes the structure 40 bytes; a
  // 64-bit TVITEMW has 56 and different offsets. The order of the fields must stay that of
  // TVITEMW.
  std::uint32_t item;
  UINT state;
  UINT state_mask;
  std::uint32_t text;
  int text_max;
  int image;
  int selected_image;
  int children;
  std::uint32_t param;
};

// Asks the tree view for an item's text through a request placed in its
// own process's memory, since the text lives there; the request has that
// process's layout.
std::wstring RemoteItemText(HANDLE process, HWND tree, LRESULT item, bool as_32_bit) {
  constexpr int kChars = 300;
  constexpr std::size_t kRequestRoom = 64;
  static_assert(sizeof(TVITEMW) <= kRequestRoom && sizeof(TreeItem32) <= kRequestRoom);
  // One block serves both directions: the request lies in the first 64 bytes, and the 300
  // characters of room for the text follow from offset 64.
  auto* remote = static_cast<unsigned char*>(VirtualAllocEx(
      process, nullptr, kRequestRoom + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  if (!remote) return {};
  const auto text_address = reinterpret_cast<std::uintptr_t>(remote + kRequestRoom);
  unsigned char request[kRequestRoom] = {};
  if (as_32_bit) {
    TreeItem32 r{};
    r.mask = TVIF_TEXT;
    // Nothing is lost by narrowing the handle and the address: both belong to a 32-bit process.
    r.item = static_cast<std::uint32_t>(item);
    r.text = static_cast<std::uint32_t>(text_address);
    r.text_max = kChars;
    std::memcpy(request, &r, sizeof r);
  } else {
    TVITEMW r{};
    r.mask = TVIF_TEXT;
    r.hItem = reinterpret_cast<HTREEITEM>(item);
    r.pszText = reinterpret_cast<LPWSTR>(text_address);
    r.cchTextMax = kChars;
    std::memcpy(request, &r, sizeof r);
  }
  wchar_t text[kChars] = {};
  std::wstring result;
  // The order matters: the request must be in place before the tree is asked, and the text is
  // there to read only after it has answered. If any step fails the result stays empty, and the
  // block is still freed below.
  if (WriteProcessMemory(process, remote, request, sizeof request, nullptr) &&
      SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) &&
      ReadProcessMemory(process, remote + kRequestRoom, text, sizeof text, nullptr)) {
    text[kChars - 1] = L'\0';
    result = text;
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return result;
}

// The text of the tree view's selected item.
std::wstring SelectedTreeItem(HWND tree) {
  const LRESULT item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  if (!item) return {};
  DWORD pid = 0;
  GetWindowThreadProcessId(tree, &pid);
  // Allocating and freeing need VM_OPERATION, copying the request and the text needs VM_WRITE and
  // VM_READ, and IsWow64Process needs the query right.
  const KernelHandle process(OpenProcess(
      PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
      pid));
  if (!process) return {};
  BOOL own_wow = FALSE;
  BOOL their_wow = FALSE;
  IsWow64Process(GetCurrentProcess(), &own_wow);
  IsWow64Process(process.get(), &their_wow);
  // The 32-bit layout is needed only when the other process runs under WOW64 and the driver does
  // not. If both are 32-bit, the driver's own TVITEMW already fits.
  return RemoteItemText(process.get(), tree, item, their_wow && !own_wow);
}

// The program's folder picker and its tree, once the tree has filled in:
// typing before then selects nothing, and confirming would choose the root,
// the whole Desktop. Gives the tree's item count, or -1 without a picker.
LRESULT WaitForFolderPicker(Program& program, int timeout_ms, HWND& picker, HWND& tree) {
  HWND main = program.MainWindow();
  if (!WaitUntil(
          [&] {
            picker = program.FindWindowOfProcess(nullptr, main);
            // Any visible window of the process other than the main one would pass the search; the
            // owner check narrows it to a dialog opened from the main window.
            if (!picker || GetWindow(picker, GW_OWNER) != main) return false;
            tree = FindWindowExW(picker, nullptr, WC_TREEVIEWW, nullptr);
            return tree != nullptr;
          },
          timeout_ms)) {
    return -1;
  }
  LRESULT count = -1;
  WaitUntil(
      [&] {
        const LRESULT now = SendMessageW(tree, TVM_GETCOUNT, 0, 0);
        // Settled means two equal counts in a row, half a second apart, with more than the root
        // present. Counts of 1, 1, 8, 12, 12 settle at the fifth. If that never happens, the last
        // count is returned after the timeout all the same.
        const bool settled = now > 1 && now == count;
        count = now;
        return settled;
      },
      timeout_ms, 500);
  return count;
}

bool ChooseInFolderPicker(Program& program, const std::wstring& name, const char16_t* then_keys,
                          const std::wstring& expected) {
  HWND picker = nullptr;
  HWND tree = nullptr;
  const LRESULT count = WaitForFolderPicker(program, 30000, picker, tree);
  if (count < 0) return false;
  // Asks about the picker's own thread, since GetFocus would see only windows of the calling
  // thread.
  const auto focused = [&] {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(picker, nullptr), &thread);
    return thread.hwndFocus == tree;
  };
  if (!focused()) {
    XInput hand;
    if (!hand.Ready())
      std::printf("no click into the folder picker: %s\n", hand.Description().c_str());
    for (int attempt = 0; attempt < 5 && hand.Ready() && !focused(); ++attempt) {
      // A click on the tree's empty lower part gives it the focus and
      // selects nothing.
      RECT r;
      GetWindowRect(tree, &r);
      hand.Click({r.left + 20, r.bottom - 8});
      WaitUntil(focused, 5000);
    }
  }
  // From the root down the Desktop's items, one key at a time, each waited
  // for (a slow machine takes a while), until the folder is the selected one.
  // The selection must then hold a while before it is confirmed: once in a
  // CI run it moved on to the next folder after the walk had seen it right,
  // and the run got that one. Where it moved, the walk is made again.
  std::wstring selected;
  for (int walk = 0; walk < 3; ++walk) {
    Type(u"{HOME}");
    WaitUntil([&] { return !(selected = SelectedTreeItem(tree)).empty(); }, 10000);
    // The item count bounds the walk, so a name that is not in the tree cannot keep it going
    // forever. Each step waits for the selection's text to change before the next key, or keys
    // would run ahead of the tree.
    for (LRESULT step = 0; step <= count && selected != name; ++step) {
      const std::wstring before = selected;
      Type(u"{DOWN}");
      WaitUntil([&] { return (selected = SelectedTreeItem(tree)) != before; }, 10000);
    }
    // The optional keys go on from the folder found, for instance into a subfolder, and expected
    // is the text selected afterwards. Without such keys expected has to equal name.
    if (*then_keys) {
      Type(then_keys);
      WaitUntil([&] { return (selected = SelectedTreeItem(tree)) == expected; }, 10000);
    }
    // Another walk is made only when the selection was right and then moved. One that never got
    // there is reported below.
    if (selected != expected) break;
    Sleep(1000);
    selected = SelectedTreeItem(tree);
    if (selected == expected) break;
    std::printf("the folder picker's selection moved on to \"%s\"; walking again\n",
                Utf8(selected).c_str());
  }
  if (selected != expected) {
    std::printf("the folder picker shows \"%s\" selected, not \"%s\"\n", Utf8(selected).c_str(),
                Utf8(expected).c_str());
    // Closes the picker, so that the program is not left waiting in its modal dialog.
    Type(u"{ESC}");
    return false;
  }
  // In SendKeys notation ~ is Enter, which confirms the selection.
  Type(u"~");
  return WaitUntil([&] { return !IsWindowVisible(picker); }, 10000);
}

// Works by posted messages instead of real key presses, so the tree does not need the focus.
// Success means that the selection changed and the picker went away; which folder was taken is for
// the caller to check.
bool TypeInFolderPicker(Program& program, const std::wstring& name) {
  HWND picker = nullptr;
  HWND tree = nullptr;
  if (WaitForFolderPicker(program, 120000, picker, tree) < 0) return false;
  HWND ok = FindChildByCaption(picker, L"OK");
  HWND cancel = FindChildByCaption(picker, L"Cancel");
  if (!ok || !cancel) {
    std::printf("the folder picker has no OK or no Cancel button\n");
    return false;
  }
  // The tree's type-ahead takes characters that come within half a second of
  // one another as one search string, which characters posted together do. A
  // WM_CHAR needs its repeat count: one without it is passed over.
  const LRESULT before = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  for (const wchar_t c : name) PostMessageW(tree, WM_CHAR, c, 1);
  if (!WaitUntil([&] { return SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) != before; },
                 30000)) {
    std::printf("typing \"%s\" into the folder picker selected nothing\n", Utf8(name).c_str());
    Click(cancel);
    return false;
  }
  // Posted after the characters, the click comes after the last of them.
  Click(ok);
  // The picker may be hidden or already destroyed by the time it is looked at; either counts as
  // closed.
  return WaitUntil([&] { return !IsWindow(picker) || !IsWindowVisible(picker); }, 30000);
}

}  // namespace pagelift::e2e

// The end-to-end driver: drives Pagelift.exe from outside, as a user and
// the system see it: it starts the process, clicks, types into the folder
// picker, and reads the main window's status and progress through window
// messages. Nothing of the program is linked in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win/handles.h"

namespace pagelift::e2e {

// "Z:\..." for a Linux path, as Wine maps its root.
std::wstring WindowsPathOf(const std::string& unix_path);

// The Wine user's Desktop folder: a folder there is a top-level item of the
// folder picker's tree.
std::wstring DesktopFolder();

// Registers `viewer` as the program that opens .pdf files, machine-wide.
void RegisterPdfViewer(const std::wstring& viewer);

// Polls `done` every `poll_ms` until it holds or `timeout_ms` pass.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms, int poll_ms = 50);

// A folder tree on the Desktop, removed again when it goes.
class DesktopTree {
 public:
  explicit DesktopTree(const std::wstring& name);
  ~DesktopTree();
  DesktopTree(const DesktopTree&) = delete;
  DesktopTree& operator=(const DesktopTree&) = delete;

  const std::wstring& path() const { return path_; }
  // Writes a small PDF at the relative path, making folders.
  std::wstring AddFile(const std::wstring& relative, bool hidden = false);
  std::string Bytes(const std::wstring& relative) const;
  // How many times the viewer re-saved the file: its markers.
  int Resaves(const std::wstring& relative) const;

 private:
  std::wstring path_;
};

inline constexpr char kPdfBytes[] = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
inline constexpr char kResaveMarker[] = "%Resaved by Test Viewer\n";

// One line of the viewer's log.
struct ViewerEvent {
  std::uint64_t ms = 0;
  DWORD pid = 0;
  std::string event;
  std::string detail;
};
std::vector<ViewerEvent> ReadViewerLog(const std::wstring& log);
// The `detail` of every event named `event`, in order.
std::vector<std::string> DetailsOf(const std::vector<ViewerEvent>& log, const std::string& event);
// Ends every viewer process the log names that is still running.
void EndViewers(const std::vector<ViewerEvent>& log);

std::string Utf8(const std::wstring& text);

// Pagelift.exe started as a process; ended by force if the test leaves it
// running.
class Program {
 public:
  // `argument`, when given, follows the program's path on its command line.
  explicit Program(const std::wstring& exe, const std::wstring& argument = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The visible main window, waited for.
  HWND MainWindow(int timeout_ms = 60000);
  bool Running() const;
  bool WaitForExit(int timeout_ms);
  DWORD ExitCode() const;
  HANDLE Handle() const { return process_.get(); }
  // A visible top-level window of this process whose title is `title`
  // (any title when null) other than `except`.
  HWND FindWindowOfProcess(const wchar_t* title, HWND except = nullptr) const;

  // Read from the window as any other program can.
  std::wstring StatusText();
  int Position();
  int Max();

 private:
  HWND Child(const wchar_t* window_class);
  // Members end in reverse order: the thread's handle is closed before the
  // process's.
  KernelHandle process_;
  KernelHandle thread_;
  DWORD pid_ = 0;
  HWND main_ = nullptr;
};

// The child window of `parent` with that caption, or with one that begins
// with `start` (a button that names its choice and then says more).
HWND FindChildByCaption(HWND parent, const wchar_t* caption);
HWND FindChildStartingWith(HWND parent, const wchar_t* start);
// The text of a window of another process.
std::wstring TextOf(HWND window);
// Clicks a button the way the system does for a user who presses it,
// without moving the foreground: a mouse click would bring the program to
// the front, and a click that lands while the viewer is being typed into
// takes the rest of that file's keys away from the viewer.
void Click(HWND button);
// Types a key sequence into whatever window has the focus, as a user would.
void Type(const char16_t* keys);

// In the "Browse For Folder" dialog the program shows: selects the top-level
// folder `name` with the arrow keys, then plays `then_keys` (e.g. to go deeper) and
// confirms with Enter, once the tree shows `expected` selected. Otherwise
// cancels the picker and gives false: a wrong folder is never confirmed.
bool ChooseInFolderPicker(Program& program, const std::wstring& name, const char16_t* then_keys,
                          const std::wstring& expected);

// The same for a picker whose memory this process cannot read, which is
// what a program emulated by qemu is to the system's calls: types `name`
// into the tree, whose type-ahead selects the item it begins, and clicks
// OK. Nothing here sees which folder was taken, so it is for a Desktop that
// holds only what the test put there; the caller tells the folder by what
// the run opened. False when the picker did not show or typing selected
// nothing (the picker is then cancelled).
bool TypeInFolderPicker(Program& program, const std::wstring& name);

}  // namespace pagelift::e2e

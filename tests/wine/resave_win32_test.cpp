// The re-save run's Win32 binding on real files, a real shell and a real
// folder picker.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "base/error.h"
#include "run/resave_platform_win32.h"
#include "run/viewer_front.h"
#include "run/viewer_windows.h"
#include "run/windows_since_open.h"
#include "tests/wine/own_dialog.h"
#include "tests/wine/temp_tree.h"
#include "win/handles.h"

namespace pagelift {
namespace {

using testing::TempTree;
using testing::U16;
using testing::W;

// The owner callback yields a null window, which is enough for tests that open no folder picker.
Win32ResavePlatform MakePlatform() {
  return Win32ResavePlatform([] { return HWND{}; });
}

// What the run takes a file's size from: its stamp; -1 without one.
std::int64_t FileSize(Win32ResavePlatform& platform, const std::u16string& path) {
  const std::optional<FileStamp> stamp = platform.ReadFileStamp(path);
  return stamp ? stamp->size : -1;
}

TEST(ResaveOnWindows, FileSizesOfARealFileAndAMissingOne) {
  TempTree tree;
  const std::wstring file = tree.File(L"sized.pdf", 12345);
  Win32ResavePlatform platform = MakePlatform();
  EXPECT_EQ(FileSize(platform, U16(file)), 12345);
  EXPECT_EQ(FileSize(platform, U16(tree.root() + L"\\missing.pdf")), -1);
}

// An hour from now, as a file's times are kept.
FILETIME AnHourOn() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  // File times count units of 100 nanoseconds, so an hour is 3600 × 10,000,000 of them. Adding to
  // the 64-bit whole carries an overflow of the low half into the high half.
  ticks.QuadPart += 36000000000ULL;
  return {ticks.LowPart, ticks.HighPart};
}

// A viewer that writes a file back at its old size leaves only a new
// last-write time, and the stamp is that time to the tick, not the creation
// time. (Wine reports a file's creation time as its last-write time, so
// there the two cannot be told apart; on Windows they can.)
TEST(ResaveOnWindows, AFileWrittenAtItsOldSizeGetsANewStamp) {
  TempTree tree;
  const std::wstring file = tree.File(L"same.pdf", 500);
  Win32ResavePlatform platform = MakePlatform();
  const std::optional<FileStamp> before = platform.ReadFileStamp(U16(file));
  ASSERT_TRUE(before);

  const FILETIME written = AnHourOn();
  {
    const FileHandle handle(CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The null arguments leave the creation and access times as they are, so the last-write time
    // is all that is set.
    ASSERT_TRUE(SetFileTime(handle.get(), nullptr, nullptr, &written));
  }
  const std::optional<FileStamp> after = platform.ReadFileStamp(U16(file));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size, before->size);
  EXPECT_NE(after, before);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  EXPECT_EQ(after->last_write,
            (std::uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime);
}

// Registers this program as the handler of an extension of its own, the way
// a viewer is registered for .pdf.
void RegisterHandler(const wchar_t* extension, const wchar_t* prog_id) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // The shell puts the document's path in place of %1. The quotes keep a path with spaces in one
  // argument, which main relies on when it expects exactly three.
  const std::wstring command = L"\"" + std::wstring(exe) + L"\" --opened \"%1\"";
  const std::wstring classes = L"Software\\Classes\\";
  const auto set_default = [](const std::wstring& subkey, const wchar_t* value) {
    HKEY created = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created,
                    nullptr);
    const RegistryKey key(created);
    // A null value name sets the key's default value. The size is in bytes and includes the
    // terminator: the 21 characters of Pagelift.TestDocument make 22 × 2 = 44.
    RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
  };
  // The lookup takes two steps: the extension's key names the prog id, and the key under that prog
  // id holds the command to run.
  set_default(classes + extension, prog_id);
  set_default(classes + prog_id + L"\\shell\\open\\command", command.c_str());
}

TEST(ResaveOnWindows, OpenFileReachesTheRegisteredHandler) {
  RegisterHandler(L".pagelifttest", L"Pagelift.TestDocument");
  TempTree tree;
  const std::wstring file = tree.File(L"document.pagelifttest");
  Win32ResavePlatform platform = MakePlatform();
  const FileOpen opened = platform.OpenFile(U16(file));
  EXPECT_FALSE(opened.failed);
  const std::uint32_t started = opened.process;

  // The shell tells which process it started: this program, as the handler.
  ASSERT_NE(started, 0U);
  const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, started));
  ASSERT_TRUE(process) << "the id names no process";
  wchar_t image[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  ASSERT_TRUE(QueryFullProcessImageNameW(process.get(), 0, image, &length));
  EXPECT_TRUE(std::wstring(image).ends_with(L"resave_win32_test.exe")) << image;

  // The handler is a new process: where processes start slowly this takes a while.
  const std::wstring marker = file + L".opened";
  for (int i = 0; i < 1800 && GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
    Sleep(100);
  }
  EXPECT_NE(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
}

// What the shell cannot open fails with the system's reason, and no box of
// the system's comes up meanwhile: a file that is gone, one behind a path
// longer than the shell takes, one of a type nothing is registered for.
TEST(ResaveOnWindows, AFileTheShellCannotOpenFailsWithItsReasonAndNoBox) {
  RegisterHandler(L".pagelifttest", L"Pagelift.TestDocument");
  TempTree tree;
  std::wstring relative = L"dddddddddd";
  std::wstring deep = tree.Dir(relative);
  while (deep.size() < 240) deep = tree.Dir(relative += L"\\dddddddddd");
  const std::wstring too_long = deep + L"\\a-file-behind-a-long-path.pagelifttest";
  {
    const FileHandle file(CreateFileW((L"\\\\?\\" + too_long).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << "cannot make the file behind the long path";
  }
  ASSERT_GE(too_long.size(), static_cast<std::size_t>(MAX_PATH));
  const struct {
    const char* what;
    std::wstring path;
  } cases[] = {
      {"a file that is gone", tree.root() + L"\\gone.pagelifttest"},
      {"a path too long", too_long},
      {"a type nothing opens", tree.File(L"plain.pagelift-nothing")},
  };
  Win32ResavePlatform platform = MakePlatform();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<bool> done{false};
    std::atomic<int> boxes{0};
    std::thread watcher([&] {
      while (!done) {
        if (HWND box = testing::FindOwnVisibleDialog()) {
          ++boxes;
          PostMessageW(box, WM_CLOSE, 0, 0);
          Sleep(200);
        }
        Sleep(10);
      }
    });
    const FileOpen opened = platform.OpenFile(U16(c.path));
    Sleep(500);  // a box the shell puts up after it returned
    done = true;
    watcher.join();
    EXPECT_TRUE(opened.failed);
    EXPECT_NE(opened.error, 0U);
    EXPECT_FALSE(opened.message.empty());
    EXPECT_EQ(opened.process, 0U);
    EXPECT_EQ(boxes, 0) << "a box of the system's came up";
    std::printf("%s: error %u, \"%s\"\n", c.what, opened.error,
                std::string(opened.message.begin(), opened.message.end()).c_str());
  }
}

TEST(ResaveOnWindows, TheFolderPickerIsOwnedCentredAndGivesThePathChosen) {
  const ComScope com;  // as the application initialises it for the program
  HWND owner = CreateWindowExW(0, L"STATIC", L"Pagelift picker owner", WS_OVERLAPPEDWINDOW, 10, 10,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(owner, SW_SHOW);
  Win32ResavePlatform platform([&] { return owner; });

  // Both rounds use the same platform object, so the second also shows that the picker can be
  // opened again after a cancel.
  for (const int button : {IDCANCEL, IDOK}) {
    std::atomic<bool> seen{false};
    std::atomic<bool> owned{false};
    std::atomic<bool> owner_disabled{false};
    std::atomic<long> off_centre{-1};
    std::thread chooser([&] {
      for (int i = 0; i < 1500; ++i) {
        HWND dialog = nullptr;
        while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
          // The owner check passes over dialogs of other windows; the inner search then goes on
          // from the last one found.
          if (GetWindow(dialog, GW_OWNER) == owner && IsWindowVisible(dialog)) break;
        }
        if (dialog) {
          Sleep(200);  // let it finish placing itself
          RECT box;
          GetWindowRect(dialog, &box);
          MONITORINFO monitor{};
          monitor.cbSize = sizeof monitor;
          GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
          const RECT& area = monitor.rcWork;
          // The sums of opposite edges are twice the centres, so the difference is halved. A box
          // from 300 to 704 in an area from 0 to 1000 gives (1004 - 1000) / 2 = 2. Both axes are
          // added, so the limit of 2 below covers them together.
          off_centre = std::abs((box.left + box.right) - (area.left + area.right)) / 2 +
                       std::abs((box.top + box.bottom) - (area.top + area.bottom)) / 2;
          owned = true;
          owner_disabled = !IsWindowEnabled(owner);
          seen = true;
          // Posted last, because the dialog has to be still open for the measurements above.
          PostMessageW(dialog, WM_COMMAND, button, 0);
          return;
        }
        Sleep(20);
      }
    });
    const std::u16string chosen = platform.PickFolder();
    chooser.join();
    // This must stop the test before the distance is checked: its starting value of -1 would pass
    // the limit.
    ASSERT_TRUE(seen) << "no folder picker came up";
    EXPECT_TRUE(owned);
    EXPECT_TRUE(owner_disabled) << "the picker is modal to its owner";
    EXPECT_LE(off_centre.load(), 2);
    if (button == IDCANCEL) {
      EXPECT_EQ(chosen, u"");
    } else {
      // Nothing chosen but the root of the tree: the desktop.
      wchar_t desktop[MAX_PATH];
      SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop);
      EXPECT_EQ(W(chosen), desktop);
    }
  }
  DestroyWindow(owner);
}

TEST(ResaveOnWindows, OurOwnWindowsAndTheDesktopNeverTakeTheRunsKeys) {
  HWND window = CreateWindowExW(0, L"STATIC", L"Pagelift foreground", WS_OVERLAPPEDWINDOW, 10, 10,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  Win32ResavePlatform platform = MakePlatform();
  DesktopWindows& desktop = platform.Windows();
  const auto handle = [](HWND w) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(w));
  };
  EXPECT_EQ(desktop.WindowProcess(desktop.ForegroundWindow()), desktop.OwnProcess());
  EXPECT_FALSE(MayBeTheViewers(desktop, handle(window)));
  EXPECT_FALSE(MayBeTheViewers(desktop, handle(GetDesktopWindow())));
  EXPECT_FALSE(MayBeTheViewers(desktop, WindowHandle::None));

  // Even taken for a viewer, our window and the desktop get no key.
  for (HWND taken : {window, GetDesktopWindow()}) {
    const WindowsSinceOpen since_open(desktop);
    ViewerWindows viewer(desktop, since_open);
    ViewerFront front(desktop, since_open, viewer);
    viewer.TakeViewer(handle(taken));
    EXPECT_FALSE(front.ReadyForKeys());
  }
  const WindowsSinceOpen since_open(desktop);
  const ViewerWindows none(desktop, since_open);
  ViewerFront front(desktop, since_open, none);
  EXPECT_FALSE(front.ReadyForKeys()) << "no viewer found";
  DestroyWindow(window);
}

TEST(ResaveOnWindows, TheRunsSearchLeavesOutTheProgramsOwnWindows) {
  HWND hidden = CreateWindowExW(0, L"STATIC", L"Zq10 About", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  Win32ResavePlatform platform = MakePlatform();
  const WindowsSinceOpen since_open(platform.Windows());
  const ViewerWindows viewer(platform.Windows(), since_open);
  const WindowFilter viewers = viewer.WindowWaitFilter();
  EXPECT_EQ(platform.FindWindowByTitle(u"Zq10 About", viewers), WindowHandle::None);  // exact
  EXPECT_EQ(platform.FindWindowByTitle(u"zq10", viewers), WindowHandle::None);        // prefix

  // Without the rule the search finds it, and only looks: the window stays hidden.
  EXPECT_EQ(platform.FindWindowByTitle(u"zq10", {}),
            static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(hidden)));
  EXPECT_FALSE(IsWindowVisible(hidden));
  DestroyWindow(hidden);
}

}  // namespace
}  // namespace pagelift

// Run as the registered handler of a test document, it only leaves a mark.
int main(int argc, char** argv) {
  {
    int count = 0;
    const pagelift::LocalMemory<wchar_t**> args(CommandLineToArgvW(GetCommandLineW(), &count));
    // Checked before the test framework starts: a handler process that went on to run the tests
    // would open the document again and start yet another handler. The count is tested first, so
    // that the arguments indexed here exist.
    if (count == 3 && std::wstring(args.get()[1]) == L"--opened") {
      // The file stays empty, as its existence is the whole message. Its name must match the one
      // the waiting test builds, the document's path plus .opened.
      const pagelift::FileHandle marker(
          CreateFileW((std::wstring(args.get()[2]) + L".opened").c_str(), GENERIC_WRITE, 0, nullptr,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      return 0;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

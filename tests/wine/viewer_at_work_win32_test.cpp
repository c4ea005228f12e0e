// What the run sees of a viewer at work on a real window system: a thread
// that answers at once or is busy, a process that is still starting or
// input-idle, a file that a writer holds open or has closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "run/viewer_at_work_win32.h"
#include "win/handles.h"

namespace pagelift {
namespace {

WindowHandle Handle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

std::wstring TempFile(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name;
}

std::u16string Path16(const std::wstring& path) {
  return {path.begin(), path.end()};
}

TEST(ViewerAtWorkOnWindows, AThreadAnswersAtOnceOnlyWhileItWaitsForInput) {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> busy{false};
  std::atomic<bool> done{false};
  std::thread owner([&] {
    HWND w = CreateWindowExW(0, L"STATIC", L"signs", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
    window = w;
    MSG msg;
    while (!done) {
      if (busy) {
        Sleep(800);
        busy = false;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    DestroyWindow(w);
  });
  for (int i = 0; i < 1000 && !window; ++i) Sleep(5);
  ASSERT_NE(window.load(), nullptr);
  Win32ViewerAtWork signs(nullptr);
  EXPECT_TRUE(signs.AnswersAtOnce(Handle(window)));
  busy = true;
  Sleep(100);
  EXPECT_FALSE(signs.AnswersAtOnce(Handle(window))) << "busy building its document";
  while (busy) Sleep(10);
  EXPECT_TRUE(signs.AnswersAtOnce(Handle(window)));
  done = true;
  owner.join();
  EXPECT_FALSE(signs.AnswersAtOnce(Handle(window))) << "a window that is gone";
}

// A program that sleeps 1.5 s before its window and its first input, as a
// viewer that loads before it shows (PAGELIFT_SLOW_START names it).
TEST(ViewerAtWorkOnWindows, AProcessIsInputIdleOnceItHasDoneStarting) {
  wchar_t unix_path[MAX_PATH] = {};
  ASSERT_NE(GetEnvironmentVariableW(L"PAGELIFT_SLOW_START", unix_path, MAX_PATH), 0U);
  std::wstring program = std::wstring(L"Z:") + unix_path;
  for (wchar_t& c : program) c = c == L'/' ? L'\\' : c;
  std::wstring command = L"\"" + program + L"\" 1500";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &started));
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);
  const DWORD id = started.dwProcessId;
  Win32ViewerAtWork signs(
      [&](std::uint32_t asked) -> HANDLE { return asked == id ? process.get() : nullptr; });
  Sleep(300);
  EXPECT_FALSE(signs.InputIdle(id)) << "still starting";
  bool idle = false;
  for (int i = 0; i < 100 && !idle; ++i) {
    Sleep(50);
    idle = signs.InputIdle(id);
  }
  EXPECT_TRUE(idle) << "idle once it reads its input";
  EXPECT_TRUE(signs.InputIdle(0)) << "no process to wait for";
  EXPECT_TRUE(signs.InputIdle(id + 4)) << "a process the run holds nothing of";
  WaitForSingleObject(process.get(), 10000);
}

TEST(ViewerAtWorkOnWindows, AFileIsClosedToWritersOnceNoWriterHoldsIt) {
  const std::wstring path = TempFile(L"pagelift-signs.pdf");
  Win32ViewerAtWork signs(nullptr);
  {
    FileHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    DWORD put = 0;
    WriteFile(writer.get(), "%PDF-1.4\n", 9, &put, nullptr);
    EXPECT_FALSE(signs.ClosedToWriters(Path16(path))) << "its writer still holds it";
  }
  EXPECT_TRUE(signs.ClosedToWriters(Path16(path)));
  {
    const FileHandle reader(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    EXPECT_TRUE(signs.ClosedToWriters(Path16(path))) << "a reader is no writer";
  }
  DeleteFileW(path.c_str());
  EXPECT_FALSE(signs.ClosedToWriters(Path16(path))) << "a file that is gone";
}

}  // namespace
}  // namespace pagelift

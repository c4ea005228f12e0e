// What a long run asks of Windows beside its work: the execution state, the
// main window's place in front, the flash of its taskbar button, and the
// button's progress.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "listing/tree_listing.h"
#include "run/main_window_win32.h"
#include "run/resave_platform_win32.h"
#include "run/taskbar_progress_win32.h"
#include "win/handles.h"

namespace pagelift {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(20);
  }
}

// A top-level window that counts the caption redraws it is asked for.
class CountingWindow {
 public:
  explicit CountingWindow(const wchar_t* title) {
    WNDCLASSW type{};
    type.lpfnWndProc = Proc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"PageliftLongRunTest";
    RegisterClassW(&type);  // fails harmlessly for the second window
    handle_ = CreateWindowExW(WS_EX_APPWINDOW, type.lpszClassName, title, WS_OVERLAPPEDWINDOW, 10,
                              10, 200, 100, nullptr, nullptr, type.hInstance, nullptr);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(handle_, SW_SHOW);
  }
  ~CountingWindow() { DestroyWindow(handle_); }
  CountingWindow(const CountingWindow&) = delete;
  CountingWindow& operator=(const CountingWindow&) = delete;
  HWND handle() const { return handle_; }
  int caption_redraws = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_NCACTIVATE) ++self->caption_redraws;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND handle_ = nullptr;
};

long long NowMs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return now.QuadPart * 1000 / frequency.QuadPart;
}

// Asks the window from another thread, over and over, the way Windows asks
// before it calls a window "Not Responding": the longest it took to answer.
class AnswerProbe {
 public:
  explicit AnswerProbe(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const long long start = NowMs();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
            const long long took = NowMs() - start;
            if (took > longest_) longest_ = took;
            ++asked_;
            Sleep(10);
          }
          done_ = true;
        }) {}
  ~AnswerProbe() { Stop(); }
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;
  // The probe's last question may be on its way: it is answered here.
  void Stop() {
    stop_ = true;
    while (!done_) Pump();
    if (thread_.joinable()) thread_.join();
  }
  long long longest_ms() const { return longest_; }
  int asked() const { return asked_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<long long> longest_{0};
  std::atomic<int> asked_{0};
  std::thread thread_;
};

// How long the window may take to answer. The 32-bit build runs here under
// qemu, where every message costs tens of times what it does on Windows;
// a window that stops answering takes 1.5 s and more either way.
#if defined(_WIN64)
constexpr long long kAnswerBoundMs = 100;
#else
constexpr long long kAnswerBoundMs = 300;
#endif

// A run's pause answers the window's messages all through, and lasts what
// it was asked to, no less and hardly more: here the settle time of a file
// of 40 MB.
TEST(LongRunOnWindows, TheWindowAnswersThroughAPauseThatKeepsItsLength) {
  CountingWindow window(L"Pagelift long run pause");
  Win32ResavePlatform platform([&] { return window.handle(); });
  AnswerProbe probe(window.handle());
  const long long start = NowMs();
  platform.Pause(20000);
  const long long took = NowMs() - start;
  probe.Stop();
  EXPECT_GE(took, 20000);
  EXPECT_LT(took, 20100);
  EXPECT_GT(probe.asked(), 200);
  EXPECT_LE(probe.longest_ms(), kAnswerBoundMs) << "the window did not answer in time";
}

// The listing and the file queries after it handle the window's messages as
// they go; what the work throws comes out.
TEST(LongRunOnWindows, TheWindowAnswersThroughTheListingAndItsFileQueries) {
  CountingWindow window(L"Pagelift long run listing");
  Win32ResavePlatform platform([&] { return window.handle(); });
  AnswerProbe probe(window.handle());
  int queries = 0;
  int answers = 0;
  platform.WhileAnswering(
      [&] {
        ListPdfFiles(platform.Directories(), u"C:\\windows");
        for (const long long start = NowMs(); NowMs() - start < 1500; ++queries) {
          platform.ReadFileStamp(u"C:\\windows\\win.ini");
        }
      },
      [&] { ++answers; });
  probe.Stop();
  EXPECT_GT(queries, 100);
  // Each time before the window answered, the run could show its progress.
  EXPECT_GT(answers, 10);
  EXPECT_LE(probe.longest_ms(), kAnswerBoundMs) << "the window did not answer in time";
  EXPECT_THROW(
      platform.WhileAnswering([] { throw std::runtime_error("listing refused"); }, nullptr),
      std::runtime_error);
}

TEST(LongRunOnWindows, TheAwakeRequestSetsTheThreadsExecutionStateAndClearsItAgain) {
  // Each call answers with the state before it, so a probe in between shows
  // what the request before it set.
  Win32MainWindow::KeepSystemAwake(true);
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED),
            static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED));
  Win32MainWindow::KeepSystemAwake(false);
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
}

TEST(LongRunOnWindows, TheFlashReachesTheMainWindowAndLeavesTheFocusElsewhere) {
  CountingWindow main(L"Pagelift long run main");
  CountingWindow other(L"Pagelift long run other");
  Win32ResavePlatform platform([&] { return main.handle(); });
  Win32MainWindow main_window([&] { return main.handle(); }, platform.Windows());

  SetForegroundWindow(main.handle());
  Pump();
  EXPECT_TRUE(main_window.InFront());
  SetForegroundWindow(other.handle());
  Pump();
  ASSERT_EQ(GetForegroundWindow(), other.handle());
  EXPECT_FALSE(main_window.InFront());

  // Wine flashes only the caption, with a WM_NCACTIVATE to the window it
  // was given: here the sign that the call was made, for that window.
  main.caption_redraws = 0;
  other.caption_redraws = 0;
  main_window.Flash();
  Pump();
  EXPECT_GE(main.caption_redraws, 1);
  EXPECT_EQ(other.caption_redraws, 0);
  EXPECT_EQ(GetForegroundWindow(), other.handle()) << "the focus stays where it was";
}

TEST(LongRunOnWindows, TheTaskbarProgressWaitsForTheShellsWordAndThenReachesTheInterface) {
  const ComScope com;  // as the application initialises it for the program
  CountingWindow window(L"Pagelift long run taskbar");
  TaskbarProgress taskbar;
  taskbar.Attach(window.handle());
  EXPECT_FALSE(taskbar.SetState(TaskbarState::Normal)) << "nothing before the button exists";
  EXPECT_FALSE(taskbar.SetValue(1, 2));
  EXPECT_FALSE(taskbar.OnMessage(WM_USER));
  EXPECT_FALSE(taskbar.Connected());

  // As Explorer says it once the button exists; Wine's shell never does.
  EXPECT_TRUE(taskbar.OnMessage(RegisterWindowMessageW(L"TaskbarButtonCreated")));
  ASSERT_TRUE(taskbar.Connected());
  EXPECT_TRUE(taskbar.SetState(TaskbarState::Normal));
  EXPECT_TRUE(taskbar.SetValue(3, 5));
  EXPECT_TRUE(taskbar.SetState(TaskbarState::Error));
  EXPECT_TRUE(taskbar.SetState(TaskbarState::None));
}

}  // namespace
}  // namespace pagelift

// Which window is the viewer's: viewers that show no window, never close,
// show a splash, keep one window for every document, title it by the
// document, or run elsewhere already; and windows of others, hidden or
// titled like the file, that must get no key.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/viewer_single.h"
#include "tests/support/driver.h"
#include "win/handles.h"

namespace pagelift::e2e {

// The run's bounds: 21 polls for a window that never comes, then the file is
// opened a second time; 52 Alt+F4 for a viewer that never closes.
TEST_F(EndToEnd, AViewerThatNeverShowsItsWindowIsOpenedTwiceAndPassedOver) {
  DesktopTree tree(L"pl-e2e-hidden");
  tree.AddFile(L"hidden.pdf");
  tree.AddFile(L"plain.pdf");
  Faults(L"hidden.pdf=hidden");

  auto program = StartRun(L"pl-e2e-hidden");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 120000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_TRUE(program->Running());
  const std::vector<std::string> starts = DetailsOf(Log(), "start");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), Utf8(tree.path() + L"\\hidden.pdf")), 2);
  EXPECT_EQ(tree.Resaves(L"hidden.pdf"), 0);
  EXPECT_EQ(tree.Resaves(L"plain.pdf"), 1);

  // The run says which file it could not have re-saved, after the figures of
  // the one it did.
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_EQ(box.first_line,
            RunFigures(1, 2, sizeof kPdfBytes - 1, tree.Bytes(L"plain.pdf").size()));
  EXPECT_EQ(box.warning, L"1 of 2 PDF files was not re-saved:\n" + tree.path() + L"\\hidden.pdf");
}

TEST_F(EndToEnd, AViewerThatNeverClosesGetsFiftyTwoAltF4AndTheRunGoesOn) {
  DesktopTree tree(L"pl-e2e-stuck");
  tree.AddFile(L"stuck.pdf");
  tree.AddFile(L"plain.pdf");
  Faults(L"stuck.pdf=noclose");

  auto program = StartRun(L"pl-e2e-stuck");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 300000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_TRUE(program->Running());
  const std::vector<ViewerEvent> log = Log();
  DWORD stuck = 0;
  for (const ViewerEvent& e : log) {
    if (e.event == "start" && e.detail == Utf8(tree.path() + L"\\stuck.pdf")) stuck = e.pid;
  }
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [&](const ViewerEvent& e) { return e.pid == stuck && e.event == "refused-close"; }),
            52);
  EXPECT_EQ(tree.Resaves(L"stuck.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"plain.pdf"), 1);
}

namespace {

// Hidden top-level windows of another program, as every GUI thread owns
// ("Default IME" and the like), on a thread of their own that answers the
// activation requests a run would send them, and counts them.
class HiddenBystanders {
 public:
  explicit HiddenBystanders(std::vector<std::wstring> titles)
      : titles_(std::move(titles)), ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_.get(), 10000);
  }
  ~HiddenBystanders() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HiddenBystanders(const HiddenBystanders&) = delete;
  HiddenBystanders& operator=(const HiddenBystanders&) = delete;

  int requests() const { return requests_; }
  bool AnyShownOrInFront() const {
    for (HWND w : windows_) {
      if (IsWindowVisible(w) || GetForegroundWindow() == w) return true;
    }
    return false;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
      auto* self = reinterpret_cast<HiddenBystanders*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self) ++self->requests_;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  void Run() {
    thread_id_ = GetCurrentThreadId();
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PageliftE2eBystander";
    RegisterClassW(&wc);
    for (const std::wstring& title : titles_) {
      HWND w = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100,
                               100, nullptr, nullptr, wc.hInstance, nullptr);
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      windows_.push_back(w);
    }
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists now
    SetEvent(ready_.get());
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    for (HWND w : windows_) DestroyWindow(w);
  }

  std::vector<std::wstring> titles_;
  std::vector<HWND> windows_;
  std::atomic<int> requests_{0};
  KernelHandle ready_;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

}  // namespace

TEST_F(EndToEnd, HiddenWindowsWhoseTitlesBeginLikeAFileAreNotItsViewer) {
  DesktopTree tree(L"pl-e2e-ime");
  tree.AddFile(L"d.pdf");
  tree.AddFile(L"sub\\e.pdf");
  // Each viewer comes late, so the first polls would meet only the hidden windows.
  Faults(L"d.pdf=late:3;e.pdf=late:3");
  const HiddenBystanders bystanders({L"Default IME", L"Engine Helper"});

  auto program = StartRun(L"pl-e2e-ime");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  bool disturbed = false;
  WaitForDone(*program, 120000, [&] { disturbed = disturbed || bystanders.AnyShownOrInFront(); });

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_FALSE(disturbed) << "a hidden window was shown or brought to the front";
  EXPECT_EQ(bystanders.requests(), 0) << "activation requests reached a hidden window";
  EXPECT_EQ(tree.Resaves(L"d.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"sub\\e.pdf"), 1);
  EXPECT_EQ(DetailsOf(Log(), "closed").size(), 2U) << "each viewer was closed";
}

// Another program shows a document named like a PDF file of the tree
// before the run, and the viewer is slow to show: the run's first polls
// meet only that window, which must get no key.
TEST_F(EndToEnd, AWindowNamedLikeTheFileBeforeItsOpenGetsNoKey) {
  DesktopTree other(L"pl-e2e-bystander-doc");
  const std::wstring document = other.AddFile(L"report.txt");
  DesktopTree tree(L"pl-e2e-bystander");
  tree.AddFile(L"report.pdf");
  tree.AddFile(L"plain.pdf");
  Faults(L"report.pdf=late:3");

  const PersonsViewer bystander(document);
  ASSERT_TRUE(bystander.WaitShown(nullptr, L"report.txt - Test Viewer"))
      << "the bystander did not show";

  auto program = StartRun(L"pl-e2e-bystander");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 120000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_EQ(tree.Resaves(L"report.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"plain.pdf"), 1);
  EXPECT_EQ(other.Bytes(L"report.txt"), kPdfBytes) << "the bystander's document was saved";
  for (const ViewerEvent& e : Log()) {
    EXPECT_FALSE(e.pid == bystander.pid() && e.event != "start" && e.event != "shown")
        << "the bystander saw " << e.event << " " << e.detail;
  }
  EXPECT_TRUE(bystander.Running()) << "the bystander was closed";
}

// A viewer that keeps one window for every document, already open on one
// of the person's: each file of the run comes and goes as a document of
// that window (Ctrl+F4), which stays with the person's document alone.
TEST_F(EndToEnd, ASingleWindowViewerKeepsThePersonsDocumentAndClosesEachFileAlone) {
  DesktopTree persons(L"pl-e2e-mine");
  const std::wstring mine = persons.AddFile(L"mine.pdf");
  DesktopTree tree(L"pl-e2e-single");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf"});
  ASSERT_EQ(order.size(), 3U);
  Faults(L"*=single");

  const PersonsViewer single(mine);
  HWND window = single.WaitShown(viewer::kSingleClassName, L"mine.pdf - Test Viewer");
  ASSERT_TRUE(window) << "the single window did not show";
  auto program = StartRun(L"pl-e2e-single");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 300000);
  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(TakeWarning(*program, 5000), L"");

  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
  }
  EXPECT_EQ(persons.Bytes(L"mine.pdf"), kPdfBytes) << "mine.pdf was written";
  EXPECT_TRUE(IsWindow(window)) << "the single window was closed";
  if (IsWindow(window)) {
    EXPECT_EQ(TextOf(window), L"mine.pdf - Test Viewer");
    DWORD_PTR documents = 0;
    EXPECT_TRUE(SendMessageTimeoutW(window, viewer::kDocumentCountMessage, 0, 0, SMTO_ABORTIFHUNG,
                                    5000, &documents));
    EXPECT_EQ(documents, 1U) << "documents left in the window";
  }

  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "handed-over"), Utf8All(order)) << "each file went to that window";
  const std::vector<std::string> events = EventsOf(log, single.pid());
  EXPECT_EQ(DetailsOf(log, "closed-document"), Utf8All(order));
  EXPECT_EQ(KeysOf(events, "Ctrl+F4"), static_cast<int>(order.size()));
  EXPECT_EQ(KeysOf(events, "Alt+F4"), 0);
  PrintTimePerFile(order);
}

// Each viewer shows "<file> - Loading..." for 1.5 s before its own window:
// the run's wait may take the splash, which goes before the first key; the
// keys all go to the window that stays, none to the splash, and nothing is
// left open.
TEST_F(EndToEnd, ASplashTitledLikeTheFileIsNotTakenForTheViewer) {
  const std::vector<std::wstring> order = ResaveEachOnce(L"pl-e2e-splash", kFourFiles, L"*=splash");
  ASSERT_EQ(order.size(), 4U);
  ExpectEachViewer(Log(), order, [](const std::vector<std::string>& keys, const auto& events) {
    EXPECT_EQ(CountOf(events, "splash "), 1) << "no splash shown";
    EXPECT_EQ(
        KeysWithoutTheLastEnter(keys),
        (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Confirm Save As Left",
                                  "Confirm Save As Enter", "main Alt+F4"}));
  });
}

// A viewer that titles its window by the document's own title, as browsers
// do for a PDF file with a title: found through the process the open
// started, and re-saved like any other.
TEST_F(EndToEnd, AViewerTitledByItsDocumentIsFoundThroughItsProcess) {
  const std::vector<std::wstring> order = ResaveEachOnce(
      L"pl-e2e-doctitle", {L"q1.pdf", L"q2.pdf"}, L"*=title:Quarterly figures - Test Viewer");
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All(order)) << "each file opened once";
  EXPECT_EQ(DetailsOf(log, "closed").size(), 2U) << "each viewer closed";
}

// A viewer that runs already, started by the person, and shows each file the
// shell hands it in a window of its own titled by the document: the open
// starts only the short start that hands the file over, which shows nothing
// and ends. No window of the file's name, none of a process the open
// started: no key, no second open, and after three such files the run
// stops, naming the window that came up; the person's viewer and its
// windows are left alone, and nothing the run started is left running.
TEST_F(EndToEnd, AViewerElsewhereGetsNoKeyAndThreeFilesWithoutOneStopTheRun) {
  DesktopTree persons(L"pl-e2e-theirs");
  const std::wstring mine = persons.AddFile(L"mine.pdf");
  DesktopTree tree(L"pl-e2e-elsewhere");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"e1.pdf", L"e2.pdf", L"e3.pdf", L"e4.pdf", L"e5.pdf"});
  ASSERT_EQ(order.size(), 5U);
  Faults(L"*=single:Quarterly figures - Test Viewer");
  const PersonsViewer host(mine);
  ASSERT_TRUE(host.WaitShown(viewer::kSingleClassName, L"Quarterly figures - Test Viewer"))
      << "the person's viewer did not show";
  auto program = StartRun(L"pl-e2e-elsewhere");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 240000);
  EXPECT_EQ(program->Position(), 3);
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_NE(box.whole.find(L"The run stopped after 3 files in a row for which no viewer window "
                           L"came up, with 2 files left unopened.\nWindows that came up instead: "
                           L"\u201CQuarterly figures - Test Viewer\u201D."),
            std::wstring::npos)
      << Utf8(box.whole);

  const std::vector<ViewerEvent> log = Log();
  const std::vector<std::string> first_three = Utf8All({order[0], order[1], order[2]});
  std::vector<std::string> started = {Utf8(mine)};
  started.insert(started.end(), first_three.begin(), first_three.end());
  EXPECT_EQ(DetailsOf(log, "start"), started) << "each opened once, the last two never";
  EXPECT_EQ(DetailsOf(log, "handed-over"), first_three);
  EXPECT_TRUE(host.Running());
  const std::vector<std::string> hosts = EventsOf(log, host.pid());
  EXPECT_EQ(CountOf(hosts, "closed"), 0) << "a window of the person's viewer was closed";
  for (const ViewerEvent& e : log) {
    if (e.pid == host.pid() || e.event != "start") continue;
    EXPECT_TRUE(
        std::any_of(log.begin(), log.end(),
                    [&](const ViewerEvent& x) { return x.pid == e.pid && x.event == "exit"; }))
        << "the start of " << e.detail << " is still running";
  }
  for (const wchar_t* name : {L"e1.pdf", L"e2.pdf", L"e3.pdf", L"e4.pdf", L"e5.pdf"}) {
    EXPECT_EQ(tree.Resaves(name), 0) << Utf8(name);
  }
}

}  // namespace pagelift::e2e

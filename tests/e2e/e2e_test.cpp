// The plain run, as a user makes it: Pagelift.exe started as a process, Go
// clicked (or Enter, or a folder on its command line), the question before
// the first file answered, the test viewer (registered for .pdf) opened for
// each file and driven by the program's keystrokes, the box at the end. Each
// theme of the scenarios has a file of its own beside this one, over the
// fixture of e2e_fixture.h. Everything is observed from outside: the
// viewer's log, the files' bytes, the main window's status and progress,
// the process's exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"
#include "tests/support/screen_shot.h"

namespace pagelift::e2e {

TEST_F(EndToEnd, EveryPdfFileOfTheTreeIsResavedOnceInListingOrder) {
  DesktopTree tree(L"pl-e2e-happy");
  for (const wchar_t* name : {L"a.pdf", L"sub\\b.pdf", L"REPORT.PDF", L"old.pdf\\c.pdf"}) {
    tree.AddFile(name);
  }
  tree.AddFile(L"x.pdf", /*hidden=*/true);
  for (const wchar_t* name : {L"x.pdfx", L"x.pdf.bak"}) tree.AddFile(name);
  std::vector<std::wstring> order;
  ReferenceWalk(tree.path(), order);
  ASSERT_EQ(order.size(), 5U);

  // Pictures of the run for the README, when a folder for them is given.
  const std::wstring shots_folder = Environment(L"PAGELIFT_SHOTS");
  const std::wstring shots = shots_folder.empty() ? L"" : WindowsPathOf(Utf8(shots_folder));
  auto program = StartRun(L"pl-e2e-happy");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  EXPECT_TRUE(question_.starts_with(L"Re-save 5 PDF files in ")) << Utf8(question_);
  EXPECT_NE(question_.find(L" and its sub-folders? This takes about 51 seconds. Each file is "
                           L"opened in your PDF viewer and saved over itself."),
            std::wstring::npos)
      << Utf8(question_);
  bool shot_during = false;
  WaitForDone(*program, 180000, [&] {
    if (!shots.empty() && !shot_during && program->Position() == 2) {
      Sleep(300);
      shot_during =
          testing::SaveWindowShot(program->MainWindow(), (shots + L"\\run-during.bmp").c_str());
    }
  });
  if (!shots.empty()) {
    Sleep(500);
    testing::SaveWindowShot(program->MainWindow(), (shots + L"\\run-done.bmp").c_str());
  }

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 5);
  EXPECT_EQ(program->Max(), 5);
  // The box that follows says so, with what the files weigh now: the test
  // viewer appends a line to each.
  const RunBox box = TakeRunBox(*program, 30000);
  std::size_t now = 0;
  for (const std::wstring& file : order) now += tree.Bytes(RelativeTo(tree, file)).size();
  EXPECT_EQ(box.first_line, RunFigures(5, 5, 5 * (sizeof kPdfBytes - 1), now));
  EXPECT_EQ(box.warning, L"") << "every file was re-saved";
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All(order));
  EXPECT_EQ(DetailsOf(log, "wrote").size(), 5U);
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
  }
  for (const wchar_t* name : {L"x.pdfx", L"x.pdf.bak"}) {
    EXPECT_EQ(tree.Bytes(name), kPdfBytes) << "untouched: " << Utf8(name);
  }
  // Each file saw the whole sequence, in order, and nothing reached the
  // viewer's main window but Ctrl+Shift+S, the stray Enter and Alt+F4.
  std::map<DWORD, std::vector<std::string>> by_viewer;
  for (const ViewerEvent& e : log) {
    if (e.event != "start") by_viewer[e.pid].push_back(e.event + " " + e.detail);
  }
  ASSERT_EQ(by_viewer.size(), 5U);
  for (const auto& [pid, events] : by_viewer) {
    std::vector<std::string> keys;
    for (const std::string& e : events) {
      if (e.starts_with("key ") || e.starts_with("dialog ") || e.starts_with("wrote ") ||
          e == "closed ") {
        keys.push_back(e.starts_with("wrote ") ? "wrote" : e);
      }
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"key main Ctrl+Shift+S", "dialog Save As",
                                        "key Save As Enter", "dialog Confirm Save As",
                                        "key Confirm Save As Left", "key Confirm Save As Enter",
                                        "wrote", "key main Enter", "key main Alt+F4", "closed "}))
        << "viewer " << pid;
  }
  PrintTimePerFile(order);

  PostMessageW(program->MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(program->WaitForExit(60000));
  EXPECT_EQ(program->ExitCode(), 0U);
}

// Go has the focus when the main window is shown; Enter starts the run as a
// click does, and the run's own keys still reach the viewer alone.
TEST_F(EndToEnd, EnterOnTheShownMainWindowStartsARunAsAClickOnGoDoes) {
  DesktopTree tree(L"pl-e2e-enter");
  for (const wchar_t* name : {L"one.pdf", L"two.pdf"}) tree.AddFile(name);

  auto program = StartRun(L"pl-e2e-enter", u"", {}, Start::EnterOnFocus);
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 120000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_EQ(DetailsOf(Log(), "wrote").size(), 2U);
  for (const wchar_t* name : {L"one.pdf", L"two.pdf"}) {
    EXPECT_EQ(tree.Resaves(name), 1) << Utf8(name);
  }
}

// A folder on the command line (as Windows passes one dropped on the exe)
// starts the same run as Go with that folder picked, question included.
TEST_F(EndToEnd, AFolderOnTheCommandLineStartsTheRun) {
  DesktopTree tree(L"pl-e2e-argument");
  const std::vector<std::wstring> order = FilesInListingOrder(tree, {L"one.pdf", L"two.pdf"});
  Program program(WindowsPathOf(Utf8(Environment(L"PAGELIFT_EXE"))), tree.path());
  ASSERT_NE(program.MainWindow(240000), nullptr);
  AnswerTheQuestion(program);
  EXPECT_NE(question_.find(L"Re-save 2 PDF files in " + tree.path() + L" and its sub-folders?"),
            std::wstring::npos)
      << Utf8(question_);
  WaitForDone(program, 120000);
  EXPECT_EQ(TakeRunBox(program, 30000).warning, L"");
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
  }
}

// A big file's settle time is long; all through it and the rest of the run
// the window answers as fast as Windows asks of a window that is not to be
// called "Not Responding".
TEST_F(EndToEnd, TheWindowAnswersThroughoutARunOverABigFile) {
  DesktopTree tree(L"pl-e2e-big");
  const std::wstring big = tree.AddFile(L"big.pdf");
  {
    const FileHandle file(CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    SetFilePointer(file.get(), 0, nullptr, FILE_END);
    const std::string padding(1 << 20, '%');
    DWORD written = 0;
    for (int mb = 0; mb < 20; ++mb) {
      ASSERT_TRUE(WriteFile(file.get(), padding.data(), static_cast<DWORD>(padding.size()),
                            &written, nullptr));
    }
  }
  auto program = StartRun(L"pl-e2e-big");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  HWND main = program->MainWindow();
  std::atomic<bool> stop{false};
  std::atomic<long long> longest{0};
  std::atomic<int> asked{0};
  std::thread probe([&] {
    while (!stop) {
      const std::uint64_t start = GetTickCount64();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
      const auto took = static_cast<long long>(GetTickCount64() - start);
      if (took > longest) longest = took;
      ++asked;
      Sleep(50);
    }
  });
  WaitForDone(*program, 180000);
  stop = true;
  probe.join();
  std::printf("asked %d times, the longest answer took %lld ms\n", asked.load(), longest.load());
  EXPECT_GT(asked, 100);
  EXPECT_LE(longest, 250);
  EXPECT_EQ(TakeRunBox(*program, 30000).warning, L"");
  EXPECT_EQ(tree.Resaves(L"big.pdf"), 1);
}

}  // namespace pagelift::e2e

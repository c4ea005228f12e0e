// The program started again: during a run, and twice at once; one program is
// left, and one run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"

namespace pagelift::e2e {

// Pagelift started a second time while a run goes on, with a folder of its
// own on the command line (as a folder dropped on the exe): it ends without
// a window of its own, the first one comes to the front from behind the
// person's editor and says in its status that a run is going, and its run
// goes on to its end; the second folder is never listed or opened. The run's
// viewers show no window (so that nothing else takes the front meanwhile):
// it stops after its three files, which it names.
TEST_F(EndToEnd, ASecondStartDuringARunBringsTheFirstToTheFrontAndStartsNoRun) {
  DesktopTree desk(L"pl-e2e-desk2");
  const std::wstring notes = desk.AddFile(L"notes.txt");
  DesktopTree tree(L"pl-e2e-first");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"h1.pdf", L"h2.pdf", L"h3.pdf"});
  DesktopTree second_tree(L"pl-e2e-second");
  const std::wstring other = second_tree.AddFile(L"other.pdf");
  Faults(L"notes.txt=editor;*=hidden");
  const PersonsViewer editor(notes);
  HWND editor_window = editor.WaitShown(nullptr, L"notes.txt - Test Editor");
  ASSERT_TRUE(editor_window) << "the editor did not show";

  auto program = StartRun(L"pl-e2e-first");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  HWND main = program->MainWindow();
  ASSERT_TRUE(WaitUntil([&] { return !DetailsOf(Log(), "start").empty(); }, 60000));
  SetForegroundWindow(editor_window);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == editor_window; }, 5000))
      << "the editor is not in front";
  DWORD first_pid = 0;
  GetWindowThreadProcessId(main, &first_pid);
  FrontWatch front;
  const std::uint64_t started = GetTickCount64();
  Program second(WindowsPathOf(Utf8(Environment(L"PAGELIFT_EXE"))), second_tree.path());
  ASSERT_TRUE(second.WaitForExit(240000)) << "the second start did not end";
  const std::uint64_t ended = GetTickCount64();
  EXPECT_EQ(second.ExitCode(), 0U);
  std::printf("the second start took %.1f s\n", static_cast<double>(ended - started) / 1000);
  EXPECT_TRUE(WaitUntil([&] { return program->StatusText() == L"Already working ..."; }, 10000))
      << "the status says " << Utf8(program->StatusText());
  Sleep(1000);
  front.Stop();
  const FrontWatch::Front* first = front.FirstOf(first_pid);
  EXPECT_NE(first, nullptr) << "the first window did not come to the front";
  // Brought there by the hand-over, before the second start ended.
  const std::uint64_t seen_at = first ? first->ms : 0;
  EXPECT_GE(seen_at, started);
  EXPECT_LE(seen_at, ended + 100);

  WaitForDone(*program, 180000);
  const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 30000));
  EXPECT_EQ(named, std::set<std::wstring>(order.begin(), order.end()));
  const std::vector<std::string> starts = DetailsOf(Log(), "start");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), Utf8(other)), 0) << "a second run opened it";
  EXPECT_EQ(second_tree.Bytes(L"other.pdf"), kPdfBytes);
  EXPECT_EQ(program->Position(), 3);
}

// Two starts at once when none runs, one with a folder: the one that comes
// second finds the first, hands the folder over and ends; one program is
// left, which runs over that folder.
TEST_F(EndToEnd, TwoStartsAtOnceLeaveOneProgramWhichRunsOverTheFolder) {
  DesktopTree tree(L"pl-e2e-twice");
  const std::vector<std::wstring> order = FilesInListingOrder(tree, {L"one.pdf", L"two.pdf"});
  const std::wstring exe = WindowsPathOf(Utf8(Environment(L"PAGELIFT_EXE")));
  Program plain(exe);
  Program with_folder(exe, tree.path());
  ASSERT_TRUE(WaitUntil([&] { return !plain.Running() || !with_folder.Running(); }, 120000))
      << "both still run";
  Program& left = plain.Running() ? plain : with_folder;
  Program& gone = plain.Running() ? with_folder : plain;
  EXPECT_EQ(gone.ExitCode(), 0U);
  std::printf("the one %s a folder is left\n", &left == &plain ? "without" : "with");
  ASSERT_NE(left.MainWindow(240000), nullptr);
  AnswerTheQuestion(left);
  EXPECT_NE(question_.find(L"Re-save 2 PDF files in " + tree.path() + L" and its sub-folders?"),
            std::wstring::npos)
      << Utf8(question_);
  WaitForDone(left, 120000);
  EXPECT_EQ(TakeRunBox(left, 30000).warning, L"");
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
  }
  EXPECT_TRUE(left.Running());
}

}  // namespace pagelift::e2e

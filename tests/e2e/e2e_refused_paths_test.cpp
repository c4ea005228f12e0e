// Paths the system refuses: a folder too long to list, and a file too long
// for the shell to open between two others.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"

namespace pagelift::e2e {

// A file behind a path longer than the shell takes, between two others: the
// shell's open of it fails without a box of the system's (any window of the
// program's own during the run fails the wait for "Done!"), it gets no key
// and no viewer, the run goes on, and the box at the end names it with why.
TEST_F(EndToEnd, AFileBehindAPathTheShellRefusesIsNamedWithoutABoxAndTheRunGoesOn) {
  DesktopTree tree(L"pl-e2e-refused");
  std::wstring deep = L"a-folder-deep-down";
  while ((tree.path() + L"\\" + deep).size() < 230) deep += L"\\a-folder-deep-down";
  const std::wstring refused = deep + L"\\a-file-whose-whole-path-is-too-long.pdf";
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"first.pdf", refused.c_str(), L"last.pdf"});
  ASSERT_EQ(order.size(), 3U);
  const std::wstring long_path = tree.path() + L"\\" + refused;
  ASSERT_GE(long_path.size(), static_cast<std::size_t>(MAX_PATH));

  auto program = StartRun(L"pl-e2e-refused");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 180000);
  EXPECT_EQ(program->Position(), 3);
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_EQ(box.warning, L"1 of 3 PDF files was not re-saved:\n" + long_path +
                             L" (could not be opened: the path is too long)");
  const std::vector<std::string> starts = DetailsOf(Log(), "start");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), Utf8(long_path)), 0) << "a viewer had it";
  EXPECT_EQ(starts.size(), 2U);
  EXPECT_EQ(tree.Resaves(L"first.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"last.pdf"), 1);
  EXPECT_EQ(tree.Bytes(refused), kPdfBytes);
  PrintTimePerFile(order);
}

TEST_F(EndToEnd, AFolderWhosePathIsTooLongIsRefusedWithTheErrorBox) {
  DesktopTree tree(L"pl-e2e-long");
  // Long enough to be refused, short enough for the picker to hand over.
  const std::size_t room = 252 - tree.path().size() - 1;
  const std::wstring deep(room, L'd');
  tree.AddFile(deep + L"\\a.pdf");
  ASSERT_EQ((tree.path() + L"\\" + deep).size(), 252U);

  auto program = StartRun(L"pl-e2e-long", u"{RIGHT}{RIGHT}", deep, Start::ClickGo, Question::None);
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  HWND main = program->MainWindow();
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        box = program->FindWindowOfProcess(nullptr, main);
        return box && FindChildByCaption(box, L"The specified path is too long.");
      },
      30000))
      << "no error box with the message";
  SetForegroundWindow(box);
  Type(u"~");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000));
  EXPECT_TRUE(DetailsOf(Log(), "start").empty()) << "a file was opened";
  EXPECT_EQ(program->StatusText(), L"");
  EXPECT_TRUE(program->Running());
}

}  // namespace pagelift::e2e

// Runs at the viewer's pace, chosen in the question before the first file:
// through the test viewer as it is and slowed, every file re-saved once, no
// second turn needed, and each viewer given the same keys as at the fixed
// pace, none before its window or dialog was up.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"

namespace pagelift::e2e {
namespace {

constexpr std::initializer_list<const wchar_t*> kEightFiles = {
    L"one.pdf",  L"two.pdf", L"three.pdf",      L"four.pdf",
    L"five.pdf", L"six.pdf", L"sub\\seven.pdf", L"sub\\eight.pdf"};

// The viewer's keys that matter for the pace, as "window key", in order:
// every key but the last Enter into the viewer's window, which goes only
// once its dialogs are gone (not at all while a slow save holds them up).
std::vector<std::string> KeysOfTheSequence(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& key : keys) {
    if (key != "main Enter") out.push_back(key);
  }
  return out;
}

}  // namespace

// Eight files at the viewer's pace through the viewer with `faults`: each
// re-saved once, the box naming none and no second turn, and each viewer
// given the sequence's keys into the window each is for, after it showed.
void EndToEnd::EightFilesAtTheViewersPace(const wchar_t* folder, const wchar_t* faults) {
  DesktopTree tree(folder);
  const std::vector<std::wstring> order = FilesInListingOrder(tree, kEightFiles);
  ASSERT_EQ(order.size(), 8U);
  Faults(faults);
  pace_ = Pace::Viewers;
  auto program = StartRun(folder);
  ASSERT_FALSE(HasFailure()) << "the run did not start at the viewer's pace";
  const std::uint64_t start = GetTickCount64();
  // Bounded by three times the fixed pace's time: no wait of the viewer's
  // pace lasts longer than there.
  WaitForDone(*program, 8 * 3 * 10100);
  const double seconds = static_cast<double>(GetTickCount64() - start) / 1000;
  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 8);
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_EQ(box.warning, L"") << "every file was re-saved";
  EXPECT_EQ(box.whole.find(L"second turn"), std::wstring::npos) << Utf8(box.whole);
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
  }
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All(order)) << "one open a file: no second turn";
  ExpectEachViewer(
      log, order, [](const std::vector<std::string>& keys, const std::vector<std::string>& events) {
        EXPECT_EQ(
            KeysOfTheSequence(keys),
            (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Confirm Save As Left",
                                      "Confirm Save As Enter", "main Alt+F4"}));
        // No key came before its window was up.
        const auto first = [&](const char* prefix) {
          return std::find_if(events.begin(), events.end(),
                              [&](const std::string& e) { return e.starts_with(prefix); });
        };
        EXPECT_LT(first("shown "), first("key "));
      });
  std::printf("8 files at the viewer's pace: %.1f s, %.2f s a file\n", seconds, seconds / 8);
  CloseTheProgram(*program);
}

TEST_F(EndToEnd, EightFilesAtTheViewersPaceAreEachResavedOnce) {
  EightFilesAtTheViewersPace(L"pl-e2e-pace", L"");
}

// Its window 6 s after its start, its Save As 2.5 s after the keys while
// its thread keeps answering, and a save that holds the file 3 s: each wait
// goes on until what it waits for is there.
TEST_F(EndToEnd, EightFilesThroughASlowViewerAtTheViewersPaceAreEachResavedOnce) {
  EightFilesAtTheViewersPace(L"pl-e2e-pace-slow", L"*=slow");
}

}  // namespace pagelift::e2e

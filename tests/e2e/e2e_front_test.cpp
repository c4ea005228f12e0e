// Windows that take the front during a run: a program of the person's that
// comes to the front now and then or at a fixed pace, and a window of
// another process in front of each viewer; none of them gets a key of the
// run's.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"

namespace pagelift::e2e {

// A program comes to the front now and then all through a run (`faults`
// makes the viewer on the person's notes.pdf pushy): the run's keys must go
// to the viewers alone and never into it; every file is re-saved or named,
// and at least `at_least` of the four are re-saved.
void EndToEnd::AProgramTakesTheFront(const wchar_t* faults, int at_least) {
  // Apart from the tree's folder, whose name a typed pick in the picker begins.
  DesktopTree persons(L"pl-e2e-notes");
  const std::wstring notes = persons.AddFile(L"notes.pdf");
  DesktopTree tree(L"pl-e2e-pushy");
  const std::vector<std::wstring> order = FilesInListingOrder(tree, kFourFiles);
  ASSERT_EQ(order.size(), 4U);
  Faults(faults);

  const PersonsViewer pushy(notes);
  ASSERT_TRUE(pushy.WaitShown(nullptr, L"notes.pdf - Test Viewer")) << "it did not show";
  // Held while the test picks the folder with the keyboard: those keys are
  // the test's, not the run's, and they must reach the picker.
  pushy.Hold();
  auto program = StartRun(L"pl-e2e-pushy");
  pushy.Release();
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  const std::uint64_t run_start = GetTickCount64();
  const std::size_t from = Log().size();
  FrontWatch front;
  WaitForDone(*program, 300000);
  front.Stop();
  EXPECT_EQ(program->StatusText(), L"Done!");

  const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 5000));
  const std::vector<ViewerEvent> log = Log();
  // It did come to the front during the run, or the scenario shows nothing.
  const auto pushes = std::count_if(log.begin(), log.end(), [&](const ViewerEvent& e) {
    return e.pid == pushy.pid() && e.event == "pushed-front" && e.detail.empty() &&
           e.ms >= run_start;
  });
  std::printf("the pushy window came to the front %d times during the run\n",
              static_cast<int>(pushes));
  EXPECT_GE(pushes, static_cast<std::ptrdiff_t>(order.size()));
  for (const std::string& e : EventsOf(log, pushy.pid())) {
    EXPECT_TRUE(e.starts_with("start ") || e.starts_with("shown ") ||
                e.starts_with("pushed-front "))
        << "the pushy program saw " << e;
  }
  EXPECT_TRUE(pushy.Running()) << "the pushy program was closed";
  EXPECT_EQ(persons.Bytes(L"notes.pdf"), kPdfBytes) << "notes.pdf was written";
  int resaved = 0;
  for (const std::wstring& file : order) {
    const int resaves = tree.Resaves(RelativeTo(tree, file));
    const bool warned = named.contains(file);
    resaved += resaves == 1;
    EXPECT_TRUE((resaves == 1 && !warned) || (resaves == 0 && warned))
        << Utf8(file) << ": re-saved " << resaves << " times, " << (warned ? "named" : "not named")
        << " in the warning";
  }
  std::printf("%d of %zu files re-saved, %zu named in the warning\n", resaved, order.size(),
              named.size());
  EXPECT_GE(resaved, at_least) << "too few files re-saved";
  PrintFronts(front, run_start);
  PrintViewerKeys(log, from, run_start);
  PrintTimePerFile(order);
}

// A program of the person's comes to the front every two to three seconds
// all through the run, every 2.3 s, every 250 ms. At a person's pace most
// files still find a pause of the front's; at 250 ms the run may find none.
// At the fixed paces each viewer brings its document up to date for 50 ms
// whenever it is activated, reading no input meanwhile, as a viewer busy
// with a page does.
TEST_F(EndToEnd, AProgramThatKeepsComingToTheFrontGetsNoKeyOfTheRun) {
  AProgramTakesTheFront(L"notes.pdf=pushy", 0);
}
TEST_F(EndToEnd, AProgramThatTakesTheFrontEvery2300MsGetsNoKeyAndThreeOfFourFilesAreResaved) {
  AProgramTakesTheFront(L"notes.pdf=pushy:2300;*=busy:50", 3);
}
TEST_F(EndToEnd, AProgramThatTakesTheFrontEvery250MsGetsNoKeyAndEachFileIsResavedOrNamed) {
  AProgramTakesTheFront(L"notes.pdf=pushy:250;*=busy:50", 0);
}

// Each viewer's start shows a window of another process in front of its
// own, which stays in front for the rest of the file, as a console host's
// window, a launcher's or an updater's does: it is no window of the person's
// and gets no key, and every file is re-saved. Each viewer brings its
// document up to date for 50 ms whenever it is activated, reading no input
// meanwhile, as a viewer busy with a page does: a front handed elsewhere
// before it has read a sequence takes that sequence from it.
TEST_F(EndToEnd, AWindowOfAnotherProcessInFrontOfEachViewerGetsNoKeyAndEveryFileIsResaved) {
  DesktopTree tree(L"pl-e2e-companion");
  const std::vector<std::wstring> order = FilesInListingOrder(tree, kFourFiles);
  ASSERT_EQ(order.size(), 4U);
  Faults(L"*=companion:50");
  auto program = StartRun(L"pl-e2e-companion");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  const std::uint64_t run_start = GetTickCount64();
  const std::size_t from = Log().size();
  FrontWatch front;
  WaitForDone(*program, 300000);
  front.Stop();
  EXPECT_EQ(program->StatusText(), L"Done!");
  const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 30000));

  const std::vector<ViewerEvent> log = Log();
  std::set<DWORD> companions;
  for (const ViewerEvent& e : log) {
    if (e.event == "start" && e.detail.starts_with("companion of ")) companions.insert(e.pid);
  }
  // Each came up and took the front, or the scenario shows nothing.
  EXPECT_EQ(companions.size(), order.size()) << "a companion for each viewer";
  int resaved = 0;
  for (const DWORD companion : companions) {
    const std::vector<std::string> events = EventsOf(log, companion);
    EXPECT_GE(CountOf(events, "activated"), 1)
        << "companion " << companion << " never had the front";
    for (const std::string& e : events) {
      EXPECT_FALSE(e.starts_with("key ") || e.starts_with("char "))
          << "companion " << companion << " got " << e;
    }
  }
  for (const std::wstring& file : order) {
    const int resaves = tree.Resaves(RelativeTo(tree, file));
    resaved += resaves == 1;
    EXPECT_EQ(resaves, 1) << Utf8(file);
    EXPECT_FALSE(named.contains(file)) << Utf8(file) << " is named in the warning";
  }
  std::printf("%d of %zu files re-saved, %zu named in the warning\n", resaved, order.size(),
              named.size());
  PrintFronts(front, run_start);
  PrintViewerKeys(log, from, run_start);
  PrintTimePerFile(order);
}

}  // namespace pagelift::e2e

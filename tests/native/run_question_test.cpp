// The question before a run: its counts and times at the run's pauses, its
// answer, a folder without PDF files; and Go and Cancel before, during and
// after a run, and a folder handed in from outside.
#include "run/run_question.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/utf8.h"
#include "run/pace_estimate.h"
#include "run/resave_run.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

TEST(RunQuestion, CountsAndTimesAreSaidAsAPersonReadsThem) {
  const struct {
    std::uint64_t n;
    char16_t separator;
    const char* text;
  } counts[] = {{0, u',', "0"},
                {999, u',', "999"},
                {1000, u',', "1,000"},
                {1248, u',', "1,248"},
                {1234567, u'.', "1.234.567"}};
  for (const auto& c : counts) EXPECT_EQ(ToUtf8(GroupedNumber(c.n, c.separator)), c.text);

  const struct {
    std::int64_t ms;
    const char* text;
  } times[] = {
      {10100, "about 10 seconds"},
      {1000, "about 1 second"},
      {59499, "about 59 seconds"},
      {59500, "about 1 minute"},
      {89999, "about 1 minute"},
      {90000, "about 2 minutes"},
      {3569999, "about 59 minutes"},
      {3570000, "about 1 hour"},
      {1248LL * 10100, "about 3 hours 30 minutes"},
      {3661000, "about 1 hour 1 minute"},
      {-1, "about 0 seconds"},
  };
  for (const auto& t : times) EXPECT_EQ(ToUtf8(AboutHowLong(t.ms)), t.text) << t.ms;

  const RunOffer offer = OfferRun(1248, u"C:\\Scans", 1248LL * 1200, 1248LL * 10100, u',');
  EXPECT_EQ(ToUtf8(offer.question),
            "Re-save 1,248 PDF files in C:\\Scans and its sub-folders? Each file is opened in "
            "your PDF viewer and saved over itself.");
  EXPECT_EQ(ToUtf8(offer.viewers_pace),
            "At the viewer's pace, about 25 minutes\nEach step goes on once the viewer is ready "
            "for it, never later than at the fixed pace. A file found not re-saved is done again "
            "at the fixed pace.");
  EXPECT_EQ(ToUtf8(offer.fixed_pace),
            "At a fixed pace, about 3 hours 30 minutes\nEach step waits its whole pause, however "
            "quick the viewer is.");
  EXPECT_EQ(ToUtf8(RunQuestion(1, u"D:\\", u',')),
            "Re-save 1 PDF file in D:\\ and its sub-folders? Each file is opened in your PDF "
            "viewer and saved over itself.");
}

// The fixed pace's time is the run's own at its pauses: 10.1 s a file, and
// a big file's longer settle time on top. The viewer's pace's, before any
// file was seen, is the first guess from the files' sizes.
TEST_F(ResaveRunTest, TheQuestionTellsTheFilesAndTheirTimesBeforeTheFirstIsOpened) {
  FolderWith(3);
  platform.sizes[u"C:\\t\\f2.pdf"] = 10'000'000;  // 5000 ms to settle
  platform.gone = {u"C:\\t\\f3.pdf"};             // no size: the shortest
  EXPECT_EQ(PrescribedMs(10'000'000), 13600);
  Run();
  ASSERT_EQ(view.offers.size(), 1U);
  EXPECT_EQ(ToUtf8(view.offers[0].question),
            "Re-save 3 PDF files in C:\\t and its sub-folders? Each file is opened in your PDF "
            "viewer and saved over itself.");
  // 2001 + 3000 + 2000 ms, and 10100 + 13600 + 10100 ms.
  EXPECT_TRUE(view.offers[0].viewers_pace.starts_with(u"At the viewer's pace, about 7 seconds\n"))
      << ToUtf8(view.offers[0].viewers_pace);
  EXPECT_TRUE(view.offers[0].fixed_pace.starts_with(u"At a fixed pace, about 34 seconds\n"))
      << ToUtf8(view.offers[0].fixed_pace);
  EXPECT_EQ(view.opens_when_asked, 0);
  EXPECT_EQ(platform.opens, 3);
}

// What a run at the viewer's pace saw of it is what the next run's question
// expects: a run at the fixed pace, or one cancelled at the question, teaches
// nothing. The time a file took runs from its open to its viewer gone.
TEST_F(ResaveRunTest, TheNextQuestionExpectsWhatARunAtTheViewersPaceSaw) {
  const struct {
    const char* what = nullptr;
    std::optional<RunPace> answer;
    bool learns = false;
  } runs[] = {
      {"at the viewer's pace", RunPace::Viewers, true},
      {"at the fixed pace", RunPace::Fixed, false},
      {"cancelled", std::nullopt, false},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    testing::FakeResavePlatform world;
    testing::FakeProgressView shown{world};
    world.PickFolderWith(1);
    shown.answer = run.answer;
    ViewersPace seen;
    RunResave(world, shown, cancel_requested, std::nullopt, &seen);
    const Lines opened = testing::LinesWith(world.timeline, " open ");
    const Lines gone = testing::LinesWith(world.timeline, "poll f1: none");
    if (!run.learns) {
      EXPECT_EQ(seen.FileMs(1000), FirstGuessMs(1000));
      continue;
    }
    ASSERT_EQ(opened.size(), 1U);
    ASSERT_FALSE(gone.empty());
    const std::int64_t took = std::stoll(gone.back()) - std::stoll(opened[0]);
    EXPECT_EQ(seen.FileMs(1000), took);
    // Twice the time for a file of twice the first guess.
    ASSERT_EQ(FirstGuessMs(20'020'000), 2 * FirstGuessMs(1000));
    EXPECT_EQ(seen.FileMs(20'020'000), 2 * took);

    world.picks.emplace_back(u"C:\\u");
    world.trees[u"C:\\u"] = {u"C:\\u\\a.pdf", u"C:\\u\\b.pdf"};
    RunResave(world, shown, cancel_requested, std::nullopt, &seen);
    ASSERT_EQ(shown.offers.size(), 2U);
    EXPECT_TRUE(shown.offers[1].viewers_pace.starts_with(u"At the viewer's pace, " +
                                                         AboutHowLong(2 * took) + u"\n"))
        << ToUtf8(shown.offers[1].viewers_pace);
  }
}

// Cancel, the default, starts nothing: no file opened, the status (after
// the listing's) and the progress as they were, Go enabled again.
TEST_F(ResaveRunTest, CancelInTheQuestionStartsNothing) {
  FolderWith(2);
  view.status = u"Done!";
  view.max = 7;
  view.position = 7;
  view.answer = std::nullopt;
  Run();
  EXPECT_EQ(view.questions.size(), 1U);
  EXPECT_EQ(platform.opens, 0);
  EXPECT_EQ(platform.timeline,
            (Lines{"0 pick", "0 status Listing ...", "0 list C:\\t", "0 status Done!"}));
  EXPECT_EQ(view.max, 7);
  EXPECT_EQ(view.position, 7);
  EXPECT_FALSE(platform.awake);
  EXPECT_EQ(view.buttons, (Lines{"0 go off, cancel off", "0 go off, cancel on",
                                 "0 go off, cancel off", "0 go on, cancel off"}));
}

// Go is disabled from its click to the run's end, and Cancel enabled only
// while the run lists the tree or works on its files (not while the picker
// or the question is up); every way out leaves Go enabled.
TEST_F(ResaveRunTest, GoAndCancelMeanWhatTheySay) {
  FolderWith(1);
  Run();
  EXPECT_EQ(view.buttons,
            (Lines{"0 go off, cancel off", "0 go off, cancel on", "0 go off, cancel off",
                   "0 go off, cancel on", "10100 go on, cancel off"}));

  const Lines listed = {"0 go off, cancel off", "0 go off, cancel on", "0 go off, cancel off",
                        "0 go on, cancel off"};
  const struct {
    const char* what;
    void (*setup)(testing::FakeResavePlatform&);
    Lines buttons;
  } early_ends[] = {
      {"the picker cancelled",
       [](testing::FakeResavePlatform&) {},
       {"0 go off, cancel off", "0 go on, cancel off"}},
      {"a listing error",
       [](testing::FakeResavePlatform& p) {
         p.picks = {u"C:\\x"};
         p.listing_errors[u"C:\\x"] = u"Access is denied.";
       },
       {"0 go off, cancel off", "0 go off, cancel on", "0 go on, cancel off"}},
      {"an empty tree",
       [](testing::FakeResavePlatform& p) {
         p.picks = {u"C:\\empty"};
         p.trees[u"C:\\empty"] = {};
       },
       listed},
  };
  for (const auto& end : early_ends) {
    testing::FakeResavePlatform world;
    testing::FakeProgressView shown{world};
    end.setup(world);
    try {
      RunResave(world, shown, cancel_requested);
    } catch (const Error&) {
    }
    EXPECT_EQ(shown.buttons, end.buttons) << end.what;
  }
}

// A folder handed in from outside (the command line, a drop on the window)
// starts the same run without the picker, question included; one that is
// no folder gets the listing's own message.
TEST_F(ResaveRunTest, AFolderFromOutsideStartsTheSameRunWithoutThePicker) {
  FolderWith(2);
  RunResave(platform, view, cancel_requested, u"C:\\t");
  EXPECT_TRUE(Matching(" pick").empty());
  EXPECT_EQ(view.questions.size(), 1U);
  EXPECT_EQ(platform.saved.size(), 2U);

  testing::FakeResavePlatform world;
  testing::FakeProgressView shown{world};
  try {
    RunResave(world, shown, cancel_requested, u"C:\\nowhere");
    ADD_FAILURE() << "no error for a path that is no folder";
  } catch (const Error& e) {
    EXPECT_EQ(ToUtf8(e.message()), "The specified path was not found");
  }
  EXPECT_TRUE(shown.questions.empty());
  EXPECT_EQ(world.opens, 0);
}

}  // namespace
}  // namespace pagelift

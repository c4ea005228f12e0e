// The time a file takes at the viewer's pace: the first guess from its size,
// then what the files seen so far took against their guesses.
#include "run/pace_estimate.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "run/resave_run.h"

namespace pagelift {
namespace {

TEST(ViewersPace, TheFirstGuessGrowsWithTheSizeAndStaysBelowTheFixedPace) {
  const struct {
    std::int64_t size;
    std::int64_t ms;
  } guesses[] = {
      {-1, 2000},                // unreadable: a file of nothing
      {0, 2000},                 //
      {1, 2001},                 // a started 10 kB is a millisecond
      {10'000, 2001},            //
      {10'001, 2002},            //
      {25'000'000, 4500},        // a big scan
      {5'000'000'000, 502'000},  // beyond 32 bits
  };
  const ViewersPace unseen;
  for (const auto& g : guesses) {
    EXPECT_EQ(FirstGuessMs(g.size), g.ms) << g.size;
    EXPECT_EQ(unseen.FileMs(g.size), g.ms) << g.size;
    EXPECT_LT(g.ms, PrescribedMs(g.size)) << g.size;
  }
}

// Files seen scale every guess by how their times compared with theirs, the
// sizes of the seen and the guessed files apart.
TEST(ViewersPace, WhatWasSeenScalesTheGuess) {
  const struct {
    const char* what;
    struct Seen {
      std::int64_t size;
      std::int64_t ms;
    } seen[3];
    int count;
    std::int64_t size;
    std::int64_t expected_ms;
  } cases[] = {
      {"one file as guessed", {{0, 2000}}, 1, 25'000'000, 4500},
      {"one file in half its guess", {{0, 1000}}, 1, 25'000'000, 2250},
      {"a slow viewer, three files", {{0, 6000}, {0, 6000}, {0, 6000}}, 3, 0, 6000},
      // 4000 + 6000 ms seen for 2000 + 3000 guessed: twice the guess.
      {"files of two sizes", {{0, 4000}, {10'000'000, 6000}}, 2, 5'000'000'000, 1'004'000},
      {"a time below zero counts as none", {{0, -5}, {0, 2000}}, 2, 0, 1000},
  };
  for (const auto& c : cases) {
    ViewersPace pace;
    for (int i = 0; i < c.count; ++i) pace.Note(c.seen[i].size, c.seen[i].ms);
    EXPECT_EQ(pace.FileMs(c.size), c.expected_ms) << c.what;
  }
}

}  // namespace
}  // namespace pagelift

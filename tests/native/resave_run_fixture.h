// A re-save run in virtual time, and what its timeline shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/resave_run.h"
#include "tests/fakes/fake_resave_platform.h"

namespace pagelift::testing {

using Lines = std::vector<std::string>;

// The lines of a timeline that hold `what`, in order.
inline Lines LinesWith(const Lines& timeline, const std::string& what) {
  Lines out;
  for (const std::string& line : timeline) {
    if (line.find(what) != std::string::npos) out.push_back(line);
  }
  return out;
}

struct ResaveRunTest : ::testing::Test {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;

  void FolderWith(int count) { platform.PickFolderWith(count); }
  void Run() { RunResave(platform, view, cancel_requested); }

  Lines Matching(const std::string& what) const { return LinesWith(platform.timeline, what); }
  std::string LastTime() const {
    const std::string& last = platform.timeline.back();
    return last.substr(0, last.find(' '));
  }
};

}  // namespace pagelift::testing

namespace pagelift {
using testing::Lines;
using testing::ResaveRunTest;
}  // namespace pagelift

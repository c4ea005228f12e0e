// Marks at the steps of the program's start-up, for a benchmark to time them
// one by one: the benchmark's build installs a recorder; the program has
// none, and a mark costs it one test.
#pragma once

namespace pagelift {

using StepRecorder = void (*)(const char* step);

inline StepRecorder step_recorder = nullptr;

inline void MarkStep(const char* step) {
  if (step_recorder) step_recorder(step);
}

}  // namespace pagelift

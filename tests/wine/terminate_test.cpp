// The program's terminate handler, linked as the exe links it: what an
// exception that nothing catches leaves on stderr, and that the program then
// ends as abort() ends it.
#include <gtest/gtest.h>

#include <exception>

#include "base/error.h"

namespace pagelift {
namespace {

// The C run-time's abort() ends a program with this code.
constexpr int kAbortExitCode = 3;

[[noreturn]] void ThrowError() {
  throw Error(u"The folder is gone");
}

[[noreturn]] void ThrowInt() {
  throw 7;
}

// An exception whose what() fails, which ends the program while the handler
// is at work.
struct FailingWhat : std::exception {
  const char* what() const noexcept override { std::terminate(); }
};

[[noreturn]] void ThrowFailingWhat() {
  throw FailingWhat();
}

// An exception that leaves a noexcept function goes to the handler at once,
// past GoogleTest's own catch.
template <void (*kThrow)()>
// NOLINTNEXTLINE(bugprone-exception-escape): the escape is what the test is about
void EscapeFromNoexcept() noexcept {
  kThrow();
}

struct TerminateCase {
  const char* name;
  void (*end)();
  const char* stderr_pattern;  // GoogleTest's simple regex: '.' for each parenthesis
};

TEST(TerminateHandler, NamesWhatEndedTheProgramAndAborts) {
  const TerminateCase cases[] = {
      {"a std::exception, with its what()", EscapeFromNoexcept<ThrowError>,
       "terminate called after throwing an instance of type N8pagelift5ErrorE\n"
       "  what..:  The folder is gone\n"},
      {"any other type, by its name alone", EscapeFromNoexcept<ThrowInt>,
       "terminate called after throwing an instance of type i\n"},
      {"no exception at all", [] { std::terminate(); },
       "terminate called without an active exception\n"},
      {"a what() that terminates, once", EscapeFromNoexcept<ThrowFailingWhat>,
       "instance of type N8pagelift12_GLOBAL__N_111FailingWhatE\n"
       "  what..:  terminate called recursively\n"},
  };
  for (const TerminateCase& c : cases) {
    EXPECT_EXIT(c.end(), testing::ExitedWithCode(kAbortExitCode), c.stderr_pattern) << c.name;
  }
}

}  // namespace
}  // namespace pagelift

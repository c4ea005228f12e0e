// The fixture of the end-to-end scenarios, and what they share: a run
// started as a user starts one, its question answered, "Done!" waited for
// while no window of the program's may come up, the box at the end read; a
// viewer the person opened; the person's hand on the X server; the viewer's
// log read per process; a watch on the window in front.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/driver.h"
#include "tests/support/x_input.h"
#include "win/handles.h"

namespace pagelift::e2e {

// The folder of this test program, where Viewer.exe lies beside it.
std::wstring OwnFolder();
// An environment variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name);

// The order the program is expected to hand files over in: depth first, in
// the system's own order of entries, every directory entered.
void ReferenceWalk(const std::wstring& folder, std::vector<std::wstring>& files);

// Writes the small PDF files into the tree: the order the run is expected to
// take them in.
std::vector<std::wstring> FilesInListingOrder(DesktopTree& tree,
                                              std::initializer_list<const wchar_t*> names);

// The four files, one in a sub-folder, that most scenarios run over.
inline constexpr std::initializer_list<const wchar_t*> kFourFiles = {
    L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"};

// A file of the tree by its path from the tree's folder.
std::wstring RelativeTo(const DesktopTree& tree, const std::wstring& file);

// The paths a warning names, one a line below its first.
std::set<std::wstring> NamedIn(const std::wstring& warning);

// The first line of the box after a run whose files, each under a kilobyte,
// grew from `before` to `now` bytes in all.
std::wstring RunFigures(int resaved, int opened, std::size_t before, std::size_t now);

std::vector<std::string> Utf8All(const std::vector<std::wstring>& paths);

// The events of one process in the log, as "event detail".
std::vector<std::string> EventsOf(const std::vector<ViewerEvent>& log, DWORD pid);
// How many of those events begin with `prefix`.
int CountOf(const std::vector<std::string>& events, const std::string& prefix);
// How many of those events are the key `key`, into whichever window.
int KeysOf(const std::vector<std::string>& events, const std::string& key);
// The viewer's process of the file: the one whose start the log names it in.
DWORD ViewerOf(const std::vector<ViewerEvent>& log, const std::wstring& file);
// The keys that process took, as "window key", in order.
std::vector<std::string> KeysTaken(const std::vector<ViewerEvent>& log, DWORD pid);
// The same without the sequence's last Enter into the viewer's window,
// which goes only once its dialogs are gone: a moment later than the run
// looks, and it is left out.
std::vector<std::string> KeysWithoutTheLastEnter(std::vector<std::string> keys);

// Everything each file's viewer took and did: its keys, with no key that
// was not meant for one of its windows, and that it closed before "Done!".
void ExpectEachViewer(const std::vector<ViewerEvent>& log, const std::vector<std::wstring>& order,
                      const std::function<void(const std::vector<std::string>& keys,
                                               const std::vector<std::string>& events)>& check);

// A viewer the person opened on a document of their own, before the run;
// the fixture's TearDown ends it with the run's viewers.
class PersonsViewer {
 public:
  explicit PersonsViewer(const std::wstring& document);

  // Its window of that class and title, once shown; null when it did not show.
  HWND WaitShown(const wchar_t* window_class, const std::wstring& title) const;
  DWORD pid() const { return pid_; }
  bool Running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }
  // Holds its one thread still, and lets it go again.
  void Hold() const { SuspendThread(thread_.get()); }
  void Release() const { ResumeThread(thread_.get()); }

 private:
  KernelHandle process_;
  KernelHandle thread_;
  DWORD pid_ = 0;
};

// A person's hand, through the X server as a real mouse and keyboard reach
// it: one for the whole test program.
XInput& Hand();
// The pointer is moved there and has a moment to arrive before the click.
bool PersonClicksAt(POINT at);
// As a person would: when another window covers the middle of `window`
// (a viewer's dialog over the main window's Cancel), its own window is
// brought forward first, with a click where that shows and nothing is.
bool PersonClicks(HWND window);
// Keys pressed in the window in front, in xdotool's names ("alt+F4").
bool PersonPresses(const char* keys);

// Which window had the front, and since when, as seen from here every few
// milliseconds: what the keys that went astray are read against.
class FrontWatch {
 public:
  struct Front {
    std::uint64_t ms = 0;
    HWND window = nullptr;
    DWORD pid = 0;
    std::string title;
  };

  FrontWatch();
  ~FrontWatch();
  FrontWatch(const FrontWatch&) = delete;
  FrontWatch& operator=(const FrontWatch&) = delete;

  void Stop();
  // Once stopped: every change, in order.
  const std::vector<Front>& changes() const { return changes_; }
  // The front at `ms`: the last change before it.
  const Front* At(std::uint64_t ms) const;
  // The first time a window of the process `pid` had the front; null when
  // none had it.
  const Front* FirstOf(DWORD pid) const;

 private:
  void Watch();

  std::atomic<bool> stop_{false};
  std::vector<Front> changes_;
  std::thread thread_;
};

// Seconds from `origin` to `ms`, either way.
double SecondsFrom(std::uint64_t origin, std::uint64_t ms);
// Every change of the front during a run, for reading lost keys against.
void PrintFronts(const FrontWatch& front, std::uint64_t origin);
// What each file's viewer took from the log's entry `from` on, a line a
// viewer: its keys and characters, dialogs, answers, save, activation and
// close, each at its seconds from the run's start `origin`; for reading
// where a sequence broke.
void PrintViewerKeys(const std::vector<ViewerEvent>& log, std::size_t from, std::uint64_t origin);

class DesktopDecoy;
struct PersonAtWork;

class EndToEnd : public ::testing::Test {
 public:
  // Out of line, where the Desktop's decoy is a whole type.
  ~EndToEnd() override;
  EndToEnd(const EndToEnd&) = delete;
  EndToEnd& operator=(const EndToEnd&) = delete;

 protected:
  EndToEnd();
  void SetUp() override;
  void TearDown() override;

  static void Faults(const wchar_t* faults) {
    SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", faults);
  }

  std::vector<ViewerEvent> Log() const { return ReadViewerLog(log_); }

  // How a run is started: Go clicked, or Enter on the button that has the
  // focus once the main window is shown.
  enum class Start { ClickGo, EnterOnFocus };

  double SecondsSinceStart() const {
    return static_cast<double>(GetTickCount64() - started_) / 1000;
  }

  // Starts the program, starts a run and chooses the tree's folder.
  // Whether the question before the first file is waited for and answered
  // OK, or left alone (a folder the listing refuses asks nothing). Each step
  // waits for the one before to have gone right, whatever failed before
  // the start (a run before it in the same test).
  enum class Question { Answer, None };

  std::unique_ptr<Program> StartRun(const std::wstring& folder_name,
                                    const char16_t* then_keys = u"",
                                    const std::wstring& expected = {}, Start start = Start::ClickGo,
                                    Question question = Question::Answer);

  // The question before the first file, answered OK (a click that needs no
  // focus); its text is kept in `question_`.
  void AnswerTheQuestion(Program& program);
  std::wstring question_;

  // Waits for "Done!", meanwhile watching that no key the run plays lands in
  // the program's own window: that would open the About box or a second
  // folder picker, or close the main window. The box that says what the run
  // did comes after "Done!" and is not counted.
  void WaitForDone(
      Program& program, int timeout_ms, const std::function<void()>& each_poll = [] {});

  // The box that follows "Done!", dismissed with its OK button (a click
  // that needs no focus): its message's first line, which counts the files
  // re-saved, and the warning after it that names those that were not
  // (empty when there is none); nothing when no box came within
  // `timeout_ms`.
  struct RunBox {
    std::wstring first_line;
    std::wstring warning;
    std::wstring whole;
  };
  RunBox TakeRunBox(Program& program, int timeout_ms);
  // The warning of files not re-saved that the box gives; empty when it
  // names none.
  std::wstring TakeWarning(Program& program, int timeout_ms) {
    return TakeRunBox(program, timeout_ms).warning;
  }

  // The `start` time of each file's first viewer, for the time per file.
  void PrintTimePerFile(const std::vector<std::wstring>& order) const;

  // A run over a tree of `names` on the Desktop, with the viewer's `faults`,
  // that re-saves each file once and names none: the files in the run's
  // order.
  std::vector<std::wstring> ResaveEachOnce(const wchar_t* folder,
                                           std::initializer_list<const wchar_t*> names,
                                           const wchar_t* faults);

  // The time in seconds that a run over a tree `folder` of `names` takes
  // with nobody at the keyboard, each file re-saved once and none named,
  // the program closed after; a fatal failure when it went otherwise.
  void TimeARunAlone(const std::wstring& folder, std::initializer_list<const wchar_t*> names,
                     double& seconds);

  // The main window closed, as its close box does between runs, and the
  // program's end waited for.
  static void CloseTheProgram(Program& program);

  // The failures of the test so far.
  static int Failures();

  // The scenarios that differ only in their data, each beside its tests.
  void AProgramTakesTheFront(const wchar_t* faults, int at_least);
  void APersonWorksThroughThreeRuns(const PersonAtWork& work);

 private:
  std::wstring log_;
  std::uint64_t started_ = 0;
  std::unique_ptr<DesktopDecoy> decoy_;
};

}  // namespace pagelift::e2e

// A person at the keyboard and the mouse of the X server (xdotool), at work
// in their own editor: with no run going, beside a program that takes the
// front, and all through three runs; every letter of theirs reaches their
// editor, no key of the run's does, and every file is re-saved.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/driver.h"
#include "tests/support/x_input.h"
#include "win/handles.h"

namespace pagelift::e2e {

// How a person works at their editor all through a run.
enum class Pattern {
  Words,       // words of 3 to 6 letters, 60-150 ms apart, a pause of 1.5-4 s after each
  Bursts,      // a letter every 120-200 ms for 10-20 s, a space now and then, a pause of 4-8 s
  HeldButton,  // words, and after every third one the mouse button held 4-8 s in the editor
};

namespace {

// Every file below `folder`, whatever its name.
void EveryFileUnder(const std::wstring& folder, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      EveryFileUnder(path, files);
    } else {
      files.push_back(path);
    }
  } while (FindNextFileW(find.get(), &data));
}

// The same, sorted.
std::vector<std::wstring> EveryFileUnder(const std::wstring& folder) {
  std::vector<std::wstring> files;
  EveryFileUnder(folder, files);
  std::sort(files.begin(), files.end());
  return files;
}

// The key or the character of a `key` or `char` event: its last word.
std::string KeyOrCharOf(const ViewerEvent& e) {
  return e.detail.substr(e.detail.rfind(' ') + 1);
}

// A bare letter or a space, as a key or a character: what the person types,
// and nothing the run types.
bool IsPersons(const std::string& key) {
  return key == "Space" || (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])));
}

// A character the person types, as the person typed it: a lowercase letter
// or a space; 0 for any other (the run types none of these).
char PersonsCharacter(const ViewerEvent& e) {
  if (e.event != "char") return 0;
  const std::string c = KeyOrCharOf(e);
  if (c == "Space") return ' ';
  return c.size() == 1 && c[0] >= 'a' && c[0] <= 'z' ? c[0] : '\0';
}

// A person at the keyboard and the mouse of the X server, on a thread of
// their own: a click into their editor's edit box, then letters and spaces
// typed into it in the pattern's rhythm. Before each word or burst, an
// editor that lost the front gets a click back into it, as from a person who
// finds their window gone. 'y' and 'n', which answer the viewer's overwrite
// question, come up more often than the other letters. The letters come from
// a fixed seed, so that a failure repeats.
class Person {
 public:
  // What the person typed: the letter or space and when its press began.
  struct Stroke {
    char c = 0;
    std::uint64_t ms = 0;
  };

  Person(XInput& hand, HWND editor, HWND edit, Pattern pattern, std::uint32_t seed)
      : hand_(hand),
        editor_(editor),
        edit_(edit),
        pattern_(pattern),
        random_(seed),
        stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { Work(); });
  }
  ~Person() { Stop(); }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // Takes the hands off the keyboard and the mouse; returns once the last
  // key and the button are let go.
  void Stop() {
    SetEvent(stop_.get());
    if (thread_.joinable()) thread_.join();
  }
  // Once stopped.
  const std::vector<Stroke>& strokes() const { return strokes_; }
  std::string typed() const {
    std::string text;
    for (const Stroke& s : strokes_) text += s.c;
    return text;
  }
  int clicks_back() const { return clicks_back_; }
  int holds() const { return holds_; }
  // Steps that xdotool did not carry out: none, or the person's input shows nothing.
  int failed_steps() const { return failed_steps_; }

 private:
  // False when the person was told to stop meanwhile.
  bool Wait(int ms) const {
    return WaitForSingleObject(stop_.get(), static_cast<DWORD>(std::max(ms, 0))) == WAIT_TIMEOUT;
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  POINT EditCentre() const {
    RECT r;
    GetWindowRect(edit_, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Count(bool done) { failed_steps_ += !done; }
  void Press(char c) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzynyn";
    if (c == 0) c = kLetters[Between(0, sizeof kLetters - 2)];
    const std::uint64_t at = GetTickCount64();
    const bool done = hand_.Key(c == ' ' ? std::string("space") : std::string(1, c),
                                static_cast<unsigned>(Between(20, 50)));
    Count(done);
    if (done) strokes_.push_back({c, at});
  }
  bool BackToTheEditor() {
    if (GetForegroundWindow() == editor_) return true;
    Count(hand_.Click(EditCentre()));
    ++clicks_back_;
    return Wait(Between(200, 400));
  }
  bool Word() {
    for (int i = Between(3, 6); i > 0; --i) {
      Press(0);
      if (!Wait(Between(60, 150))) return false;
    }
    Press(' ');
    return true;
  }
  bool Burst() {
    const std::uint64_t end = GetTickCount64() + static_cast<std::uint64_t>(Between(10000, 20000));
    int until_space = Between(3, 7);
    while (GetTickCount64() < end) {
      const std::uint64_t next = GetTickCount64() + static_cast<std::uint64_t>(Between(120, 200));
      Press(--until_space == 0 ? ' ' : 0);
      if (until_space == 0) until_space = Between(3, 7);
      if (!Wait(static_cast<int>(next - std::min(next, GetTickCount64())))) return false;
    }
    return true;
  }
  bool HoldTheButton() {
    Count(hand_.ButtonDown(EditCentre()));
    ++holds_;
    const bool going = Wait(Between(4000, 8000));
    Count(hand_.ButtonUp());
    return going && Wait(Between(300, 600));
  }
  void Work() {
    Count(hand_.Click(EditCentre()));
    if (!Wait(Between(300, 600))) return;
    for (int words = 1;; ++words) {
      if (!BackToTheEditor()) return;
      if (pattern_ == Pattern::Bursts) {
        if (!Burst() || !Wait(Between(4000, 8000))) return;
        continue;
      }
      if (!Word()) return;
      if (pattern_ == Pattern::HeldButton && words % 3 == 0 && !HoldTheButton()) return;
      if (!Wait(Between(1500, 4000))) return;
    }
  }

  XInput& hand_;
  HWND editor_;
  HWND edit_;
  Pattern pattern_;
  std::mt19937 random_;
  KernelHandle stop_;
  std::vector<Stroke> strokes_;
  std::atomic<int> clicks_back_{0};
  std::atomic<int> holds_{0};
  std::atomic<int> failed_steps_{0};
  std::thread thread_;
};

// The person's own editor, open on a text file of theirs before any run.
class EditorOfThePersons {
 public:
  explicit EditorOfThePersons(DesktopTree& desk) : viewer_(desk.AddFile(L"notes.txt")) {
    window_ = viewer_.WaitShown(nullptr, L"notes.txt - Test Editor");
    // Its title is there a moment before its edit box.
    if (window_) {
      WaitUntil(
          [&] { return (edit_ = FindWindowExW(window_, nullptr, L"Edit", nullptr)) != nullptr; },
          10000);
    }
  }
  HWND window() const { return window_; }
  HWND edit() const { return edit_; }
  DWORD pid() const { return viewer_.pid(); }
  bool Running() const { return viewer_.Running(); }
  // The person's characters that it took, from the log's entry `from` on.
  std::string Took(const std::vector<ViewerEvent>& log, std::size_t from) const {
    std::string text;
    for (std::size_t i = from; i < log.size(); ++i) {
      if (log[i].pid != pid()) continue;
      if (const char c = PersonsCharacter(log[i])) text += c;
    }
    return text;
  }

 private:
  PersonsViewer viewer_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

// Where a stroke of the person's went: the window that took its character
// (within 1.5 s of the press, the first such one not matched yet), or none.
struct Arrival {
  char c = 0;
  std::uint64_t ms = 0;
  DWORD pid = 0;
  std::string window;
};
std::vector<const Arrival*> WhereEachWent(const std::vector<Person::Stroke>& strokes,
                                          const std::vector<ViewerEvent>& log, std::size_t from,
                                          std::vector<Arrival>& arrivals) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (const char c = PersonsCharacter(log[i])) {
      const std::string& d = log[i].detail;
      arrivals.push_back({c, log[i].ms, log[i].pid, d.substr(0, d.rfind(' '))});
    }
  }
  std::vector<bool> used(arrivals.size(), false);
  std::vector<const Arrival*> went;
  for (const Person::Stroke& s : strokes) {
    const Arrival* found = nullptr;
    for (std::size_t j = 0; j < arrivals.size() && !found; ++j) {
      const Arrival& a = arrivals[j];
      if (!used[j] && a.c == s.c && a.ms + 5 >= s.ms && a.ms < s.ms + 1500) {
        used[j] = true;
        found = &a;
      }
    }
    went.push_back(found);
  }
  return went;
}

// The strokes that reached no window, in spells of strokes lost one after
// another: when, and which window had the front at the first and meanwhile.
void PrintLostSpells(const std::vector<Person::Stroke>& strokes,
                     const std::vector<const Arrival*>& went, const FrontWatch& front,
                     std::uint64_t origin) {
  for (std::size_t i = 0; i < strokes.size();) {
    if (went[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < strokes.size() && !went[end]) ++end;
    const std::uint64_t first = strokes[i].ms;
    const std::uint64_t last = strokes[end - 1].ms;
    std::printf("  lost: %zu strokes from %+.3f s to %+.3f s;", end - i, SecondsFrom(origin, first),
                SecondsFrom(origin, last));
    if (const FrontWatch::Front* at = front.At(first)) {
      std::printf(" front %lu \"%s\" since %+.3f s", at->pid, at->title.c_str(),
                  SecondsFrom(origin, at->ms));
      // The window that had it before, leaving out a moment of none.
      for (const FrontWatch::Front* before = at; before != &front.changes().front();) {
        --before;
        if (!before->window) continue;
        std::printf(" (after %lu \"%s\")", before->pid, before->title.c_str());
        break;
      }
    }
    for (const FrontWatch::Front& f : front.changes()) {
      if (f.ms > first && f.ms <= last) {
        std::printf(", %lu \"%s\" at %+.3f s", f.pid, f.title.c_str(), SecondsFrom(origin, f.ms));
      }
    }
    std::printf("\n");
    i = end;
  }
}

// How long the window takes to answer, asked as another program asks it
// (a message with a 250 ms timeout every 250 ms) on a thread of its own from
// now on: the longest, a timeout counting as 250 ms.
class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const std::uint64_t start = GetTickCount64();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 250, &result);
            const auto took = static_cast<long long>(GetTickCount64() - start);
            if (took > longest_) longest_ = took;
            ++asked_;
            Sleep(250);
          }
        }) {}
  ~AnswerWatch() { Stop(); }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long long longest() const { return longest_; }
  int asked() const { return asked_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long long> longest_{0};
  std::atomic<int> asked_{0};
  std::thread thread_;
};

// What of a run's log lies where it must not, from the log's entry `from`
// on, each as a line with its milliseconds from `start`: the person's
// characters in a window not their editor's, keys in the editor that the
// person did not type, overwrite questions not answered Yes by an Enter, and
// names saved under that are no file of `order`.
struct Misplaced {
  std::vector<std::string> in_viewers;
  std::vector<std::string> not_the_persons;
  std::vector<std::string> answers;
  std::vector<std::string> written_elsewhere;
};
Misplaced MisplacedIn(const std::vector<ViewerEvent>& log, std::size_t from, std::uint64_t start,
                      DWORD editor, const std::vector<std::wstring>& order) {
  Misplaced found;
  std::map<DWORD, std::string> last_key;  // of each viewer, so far
  std::set<std::string> files;
  for (const std::wstring& file : order) files.insert(Utf8(file));
  for (std::size_t i = from; i < log.size(); ++i) {
    const ViewerEvent& e = log[i];
    const std::string line = std::to_string(e.ms - start) + " ms " + std::to_string(e.pid) + " " +
                             e.event + " " + e.detail;
    if (e.pid == editor) {
      if (e.event == "key" && !IsPersons(KeyOrCharOf(e))) found.not_the_persons.push_back(line);
      continue;
    }
    if (PersonsCharacter(e)) found.in_viewers.push_back(line);
    if (e.event == "key" || e.event == "char") last_key[e.pid] = e.event + " " + e.detail;
    // Answered Yes: by an Enter into the question, or, while the person is
    // at work, through its button, with no key into it.
    const bool key_into_question = last_key[e.pid].rfind("key Confirm Save As", 0) == 0;
    if (e.event == "answered" &&
        (e.detail != "Yes" ||
         (key_into_question && last_key[e.pid] != "key Confirm Save As Enter"))) {
      found.answers.push_back(line + " after " + last_key[e.pid]);
    }
    if (e.event == "wrote" && !files.contains(e.detail)) found.written_elsewhere.push_back(line);
  }
  return found;
}

}  // namespace

// How a person works in each scenario, and whether the run's time is held to
// that of a run with nobody at the keyboard.
struct PersonAtWork {
  Pattern pattern;
  const wchar_t* folder;  // the trees' names begin so
  std::uint32_t seed;
  bool timed;
};
constexpr PersonAtWork kTypingWords{Pattern::Words, L"pl-e2e-words", 20240611, true};
constexpr PersonAtWork kTypingInBursts{Pattern::Bursts, L"pl-e2e-bursts", 20240612, false};
constexpr PersonAtWork kHoldingTheButton{Pattern::HeldButton, L"pl-e2e-held", 20240613, false};

// Three runs of four files one after the other, the person at work in their
// editor all through each: every file re-saved, every letter of theirs in
// their editor in the order typed, none in a viewer or its dialogs, no word
// of theirs a file's name or an answer, no key of the run's in the editor,
// the window answering all through; with `timed`, each run at most 1.5
// times as long as one with nobody there.
void EndToEnd::APersonWorksThroughThreeRuns(const PersonAtWork& work) {
  XInput hand;
  std::printf("X input: %s\n", hand.Description().c_str());
  ASSERT_TRUE(hand.Ready()) << hand.Description();
  DesktopTree desk(L"pl-e2e-desk");
  Faults(L"notes.txt=editor");
  const EditorOfThePersons editor(desk);
  ASSERT_TRUE(editor.window()) << "the editor did not show";
  ASSERT_TRUE(editor.edit()) << "the editor has no edit box";

  // Nobody at the keyboard: the time the run takes on its own.
  double alone_seconds = 0;
  if (work.timed) {
    ASSERT_NO_FATAL_FAILURE(
        TimeARunAlone(std::wstring(work.folder) + L"-alone", kFourFiles, alone_seconds));
  }

  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::wstring folder = std::wstring(work.folder) + std::to_wstring(run);
    DesktopTree tree(folder);
    const std::vector<std::wstring> order = FilesInListingOrder(tree, kFourFiles);
    ASSERT_EQ(order.size(), 4U);
    const std::size_t from = Log().size();
    const int failures = Failures();
    auto program = StartRun(folder);
    ASSERT_EQ(Failures(), failures) << "the run did not start";
    const std::uint64_t start = GetTickCount64();
    FrontWatch front;
    AnswerWatch window_answers(program->MainWindow());
    Person person(hand, editor.window(), editor.edit(), work.pattern,
                  work.seed + static_cast<std::uint32_t>(run));
    // Three times the time alone tells a run that takes too long; where the
    // person leaves few pauses, each of the run's keys may wait long for one.
    WaitForDone(*program, work.timed ? static_cast<int>(alone_seconds * 3000) + 30000 : 480000);
    const double seconds = static_cast<double>(GetTickCount64() - start) / 1000;
    window_answers.Stop();
    person.Stop();
    front.Stop();
    std::printf(
        "the window was asked %d times beside the person; its longest answer took %lld ms\n",
        window_answers.asked(), window_answers.longest());
    // What Windows waits for before it calls a window not responding is far
    // longer; a wait of the run's on the window's thread shows here first.
    EXPECT_LE(window_answers.longest(), 250) << "the window stopped answering beside the person";
    EXPECT_EQ(program->StatusText(), L"Done!");
    const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 30000));
    const std::string typed = person.typed();
    WaitUntil([&] { return editor.Took(Log(), from).size() >= typed.size(); }, 3000);

    const std::vector<ViewerEvent> log = Log();
    const std::string took = editor.Took(log, from);
    const Misplaced misplaced = MisplacedIn(log, from, start, editor.pid(), order);
    int resaved = 0;
    for (const std::wstring& file : order) resaved += tree.Resaves(RelativeTo(tree, file)) == 1;

    std::vector<Arrival> arrivals;
    const std::vector<const Arrival*> went = WhereEachWent(person.strokes(), log, from, arrivals);
    const auto lost = std::count(went.begin(), went.end(), nullptr);
    std::printf(
        "run %d: %d of 4 files re-saved, %zu named; the person typed %zu letters and spaces: %zu "
        "reached the editor, %zu another window, %d none; %d clicks back into the editor, %d "
        "holds of the button; %.1f s\n",
        run, resaved, named.size(), typed.size(), took.size(), misplaced.in_viewers.size(),
        static_cast<int>(lost), person.clicks_back(), person.holds(), seconds);
    PrintLostSpells(person.strokes(), went, front, start);
    PrintFronts(front, start);
    PrintViewerKeys(log, from, start);

    EXPECT_EQ(person.failed_steps(), 0) << "steps of the person's that xdotool did not carry out";
    EXPECT_GE(typed.size(), 20U) << "too few letters typed to show anything";
    EXPECT_EQ(took, typed) << "every letter and space of the person's, in order, in the editor";
    EXPECT_EQ(misplaced.in_viewers, std::vector<std::string>{})
        << "the person's letters reached a viewer";
    EXPECT_EQ(misplaced.answers, std::vector<std::string>{})
        << "an overwrite question was answered otherwise";
    EXPECT_EQ(misplaced.written_elsewhere, std::vector<std::string>{})
        << "a file was saved under another name";
    EXPECT_EQ(EveryFileUnder(tree.path()), std::vector<std::wstring>(order.begin(), order.end()))
        << "files came or went in the tree";
    for (const std::wstring& file : order) {
      EXPECT_EQ(tree.Resaves(RelativeTo(tree, file)), 1) << Utf8(file);
      EXPECT_FALSE(named.contains(file)) << Utf8(file) << " is named in the warning";
    }
    EXPECT_TRUE(editor.Running()) << "the editor was closed";
    EXPECT_EQ(misplaced.not_the_persons, std::vector<std::string>{})
        << "the run's keys reached the editor";
    if (work.timed) {
      EXPECT_LE(seconds, 1.5 * alone_seconds) << "the run with the person took too long";
    }
    CloseTheProgram(*program);
  }
}

// What the person of these scenarios types, through the X server, reaches
// their editor whole with no run going: the measure the scenarios hold a
// run to is one that this input meets.
TEST_F(EndToEnd, APersonAtTheXServerGetsEveryLetterIntoTheirEditorWithNoRunGoing) {
  XInput hand;
  std::printf("X input: %s\n", hand.Description().c_str());
  ASSERT_TRUE(hand.Ready()) << hand.Description();
  DesktopTree desk(L"pl-e2e-desk");
  Faults(L"notes.txt=editor");
  const EditorOfThePersons editor(desk);
  ASSERT_TRUE(editor.window()) << "the editor did not show";
  ASSERT_TRUE(editor.edit()) << "the editor has no edit box";
  // Long enough for twenty letters and more, and for a hold of the button.
  const struct {
    Pattern pattern;
    DWORD ms;
  } kPatterns[] = {{Pattern::Words, 15000}, {Pattern::Bursts, 15000}, {Pattern::HeldButton, 30000}};
  for (const auto [pattern, ms] : kPatterns) {
    SCOPED_TRACE("pattern " + std::to_string(static_cast<int>(pattern)));
    const std::size_t from = Log().size();
    Person person(hand, editor.window(), editor.edit(), pattern, 7);
    Sleep(ms);
    person.Stop();
    const std::string typed = person.typed();
    WaitUntil([&] { return editor.Took(Log(), from).size() >= typed.size(); }, 3000);
    std::printf("typed %zu letters and spaces, %d holds of the button: %zu reached the editor\n",
                typed.size(), person.holds(), editor.Took(Log(), from).size());
    EXPECT_EQ(person.failed_steps(), 0);
    EXPECT_GE(typed.size(), 20U);
    EXPECT_EQ(editor.Took(Log(), from), typed);
    EXPECT_EQ(pattern == Pattern::HeldButton, person.holds() > 0);
  }
}

// The same person beside a program that takes the front every 2.3 s, with
// no run going: each letter reaches the window in front as it is typed, the
// editor or that program, and none is lost; the front changes of another
// program leave the display's keyboard where the system's front is.
TEST_F(EndToEnd, APersonAtTheXServerLosesNoLetterToAProgramTakingTheFrontWithNoRunGoing) {
  XInput hand;
  ASSERT_TRUE(hand.Ready()) << hand.Description();
  DesktopTree desk(L"pl-e2e-desk");
  const std::wstring other = desk.AddFile(L"other.pdf");
  Faults(L"notes.txt=editor;other.pdf=pushy:2300");
  const EditorOfThePersons editor(desk);
  ASSERT_TRUE(editor.window()) << "the editor did not show";
  ASSERT_TRUE(editor.edit()) << "the editor has no edit box";
  const PersonsViewer pushy(other);
  ASSERT_TRUE(pushy.WaitShown(nullptr, L"other.pdf - Test Viewer")) << "it did not show";
  const std::size_t from = Log().size();
  const std::uint64_t start = GetTickCount64();
  FrontWatch front;
  Person person(hand, editor.window(), editor.edit(), Pattern::Words, 11);
  Sleep(30000);
  person.Stop();
  front.Stop();
  Sleep(1000);
  const std::vector<ViewerEvent> log = Log();
  std::vector<Arrival> arrivals;
  const std::vector<const Arrival*> went = WhereEachWent(person.strokes(), log, from, arrivals);
  const auto lost = std::count(went.begin(), went.end(), nullptr);
  const auto in_pushy = std::count_if(went.begin(), went.end(),
                                      [&](const Arrival* a) { return a && a->pid == pushy.pid(); });
  std::printf(
      "typed %zu letters and spaces: %zu reached the editor, %d the other program, %d none; "
      "%d clicks back into the editor\n",
      person.strokes().size(), editor.Took(log, from).size(), static_cast<int>(in_pushy),
      static_cast<int>(lost), person.clicks_back());
  PrintLostSpells(person.strokes(), went, front, start);
  EXPECT_EQ(person.failed_steps(), 0);
  EXPECT_GE(person.strokes().size(), 20U);
  EXPECT_GE(person.clicks_back(), 3) << "the program took the front too seldom to show anything";
  EXPECT_EQ(lost, 0) << "letters that reached no window";
}

TEST_F(EndToEnd, APersonTypingWordsThroughTheXServerKeepsEveryLetterAndTheRunEveryFile) {
  APersonWorksThroughThreeRuns(kTypingWords);
}
TEST_F(EndToEnd, APersonTypingInBurstsThroughTheXServerKeepsEveryLetterAndTheRunEveryFile) {
  APersonWorksThroughThreeRuns(kTypingInBursts);
}
TEST_F(EndToEnd, APersonHoldingTheMouseButtonInTheirEditorKeepsEveryLetterAndTheRunEveryFile) {
  APersonWorksThroughThreeRuns(kHoldingTheButton);
}

}  // namespace pagelift::e2e

// The question before a run, in the system's task dialog and in the
// program's own dialog: its text, its two paces and Cancel, and what each
// way of answering it returns.
#include "run/run_offer_box_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/own_dialog.h"

namespace pagelift {
namespace {

// The question holds a lone ampersand, which a Windows label can take for a shortcut mark; the
// test expects it back unchanged. In each pace's text a line break parts the label from its note.
RunOffer Offer() {
  return {
      u"Re-save 1,248 PDF files in C:\\Scans & Co and its sub-folders? Each file is opened in your "
      u"PDF viewer and saved over itself.",
      u"At the viewer's pace, about 25 minutes\nEach step goes on once the viewer is ready.",
      u"At a fixed pace, about 3 hours 30 minutes\nEach step waits its whole pause."};
}

// What the box showed, as another thread of the process saw it.
struct Seen {
  std::wstring question;
  // Filled in the order the answering thread looks for them, not their order on screen; one that
  // isn't found leaves the list shorter.
  std::vector<std::wstring> buttons;
  std::wstring focus;
  bool owned = false;
};

// Text past 1023 characters is cut off. For a window of this process the call sends it a message,
// so the thread that owns the window must be handling messages.
std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

// Holds a reference, so the string searched for must outlive the search.
struct ChildSearch {
  const std::wstring& start;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration, so the first match in its order wins; it also reaches
// children of children.
BOOL CALLBACK TakeChildStartingWith(HWND child, LPARAM lParam) {
  auto& search = *reinterpret_cast<ChildSearch*>(lParam);
  if (!TextOf(child).starts_with(search.start)) return TRUE;
  search.found = child;
  return FALSE;
}

// A child whose text begins with `start`, else null.
HWND ChildStartingWith(HWND box, const std::wstring& start) {
  ChildSearch search{start};
  EnumChildWindows(box, TakeChildStartingWith, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Asks the offer over `owner` while another thread reads the box and then
// answers it with `answer`, given the box.
std::optional<RunPace> AskAndAnswer(HWND owner, OfferBox kind, Seen& seen,
                                    void (*answer)(HWND box)) {
  // Set once the question returns, so that a box which never came up doesn't keep the other thread
  // waiting its full 400 tries of 25 ms, 10 seconds.
  std::atomic<bool> done{false};
  std::thread answerer([&] {
    HWND box = nullptr;
    for (int tries = 0; tries < 400 && !box && !done; ++tries) {
      Sleep(25);
      box = testing::FindOwnVisibleDialog();
    }
    // What was seen then stays empty, and the caller's count of three buttons fails.
    if (!box) return;
    Sleep(200);  // the box settles: its focus set, its buttons all there
    if (HWND q = ChildStartingWith(box, L"Re-save ")) seen.question = TextOf(q);
    for (const wchar_t* start : {L"At the viewer's pace", L"At a fixed pace", L"Cancel"}) {
      if (HWND b = ChildStartingWith(box, start)) seen.buttons.push_back(TextOf(b));
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focus belongs to the box's thread, so GetFocus on this one would not tell it.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) && info.hwndFocus) {
      seen.focus = TextOf(info.hwndFocus);
    }
    seen.owned = GetWindow(box, GW_OWNER) == owner;
    answer(box);
    // Up to 5 seconds for the answer to close the box.
    for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(25);
    // Not answered as asked: the box goes, so that the test ends.
    if (IsWindow(box)) PostMessageW(box, WM_CLOSE, 0, 0);
  });
  // This thread is held until the box is answered, which is why the reading and answering run on
  // another.
  const std::optional<RunPace> pace = AskRunOffer(owner, u"Pagelift", Offer(), kind);
  done = true;
  // Only after the join may the caller read what was seen; the thread also refers to this
  // function's locals.
  answerer.join();
  return pace;
}

// Posts the key to the focused control, or to the box if none has the focus, so that it passes
// through the box's message loop, where dialog keys such as Enter and Esc are handled.
void Press(HWND box, WPARAM key) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
  HWND to = info.hwndFocus ? info.hwndFocus : box;
  PostMessageW(to, WM_KEYDOWN, key, 1);
  PostMessageW(to, WM_KEYUP, key, 0xC0000001);
}

TEST(RunOfferBox, EachBoxShowsTheQuestionAndAnswersWithThePaceChosen) {
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"Pagelift offer owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                      60, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  const struct {
    const char* what = nullptr;
    void (*answer)(HWND box) = nullptr;
    std::optional<RunPace> pace;
  } answers[] = {
      {"the viewer's pace clicked",
       [](HWND box) {
         // If no button matches, the click goes to no window, and the box is closed after the wait
         // instead.
         SendMessageW(ChildStartingWith(box, L"At the viewer's pace"), BM_CLICK, 0, 0);
       },
       RunPace::Viewers},
      {"the fixed pace clicked",
       [](HWND box) { SendMessageW(ChildStartingWith(box, L"At a fixed pace"), BM_CLICK, 0, 0); },
       RunPace::Fixed},
      {"Cancel clicked",
       [](HWND box) { SendMessageW(ChildStartingWith(box, L"Cancel"), BM_CLICK, 0, 0); },
       std::nullopt},
      {"Enter, the default", [](HWND box) { Press(box, VK_RETURN); }, std::nullopt},
      {"Esc", [](HWND box) { Press(box, VK_ESCAPE); }, std::nullopt},
      {"the viewer's pace by its command id",
       [](HWND box) { PostMessageW(box, WM_COMMAND, kAtViewersPace, 0); }, RunPace::Viewers},
  };
  // Each of the six answers gets a fresh box of either kind, twelve in all.
  for (const OfferBox kind : {OfferBox::Best, OfferBox::OwnDialog}) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(kind == OfferBox::Best ? "task dialog, " : "own dialog, ") + a.what);
      Seen seen;
      const std::optional<RunPace> pace = AskAndAnswer(owner, kind, seen, a.answer);
      EXPECT_EQ(pace, a.pace);
      EXPECT_EQ(seen.question,
                L"Re-save 1,248 PDF files in C:\\Scans & Co and its sub-folders? "
                L"Each file is opened in your PDF viewer and saved over itself.");
      // Stops here on a wrong count, as the lines below index all three.
      ASSERT_EQ(seen.buttons.size(), 3U);
      EXPECT_TRUE(seen.buttons[0].starts_with(L"At the viewer's pace, about 25 minutes"));
      EXPECT_TRUE(seen.buttons[1].starts_with(L"At a fixed pace, about 3 hours 30 minutes"));
      EXPECT_EQ(seen.buttons[2], L"Cancel");
      // The Enter case rests on this: it expects no pace because Cancel has the focus.
      EXPECT_EQ(seen.focus, L"Cancel") << "Cancel is not where the focus starts";
      EXPECT_TRUE(seen.owned) << "the box is not its owner's";
    }
  }
  DestroyWindow(owner);
}

}  // namespace
}  // namespace pagelift

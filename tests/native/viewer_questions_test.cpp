// The viewer's questions answered by what they mean, not by where their
// focus starts: the overwrite question yes, the question before closing no
// once the file is re-saved; a splash that goes before the first key is not
// the viewer; a busy viewer gets no keys queued for a dialog it has not shown.
#include <gtest/gtest.h>

#include <functional>

#include "base/utf8.h"
#include "tests/native/resave_run_fixture.h"

namespace pagelift {
namespace {

using testing::FakeProgressView;
using testing::FakeResavePlatform;
using testing::LinesWith;
using Window = FakeResavePlatform::Window;
using Asks = testing::ViewerBehaviour::Asks;

// A run over C:\t\f1.pdf ... fN.pdf with the viewer `setup` makes.
struct QuestionRun {
  FakeResavePlatform platform;
  FakeProgressView view{platform};
  bool cancel_requested = false;

  QuestionRun(int files, const std::function<void(FakeResavePlatform&)>& setup) {
    platform.PickFolderWith(files);
    setup(platform);
    RunResave(platform, view, cancel_requested);
  }
  Lines Matching(const std::string& what) const { return LinesWith(platform.timeline, what); }
  std::string LastTime() const {
    const std::string& last = platform.timeline.back();
    return last.substr(0, last.find(' '));
  }
  // The keys of the overwrite question and the last Enter: those sent after
  // the Save As's Enter, up to the close.
  Lines AnswerKeys() const {
    Lines keys;
    for (const std::string& line : Matching("keys ")) {
      const int at = std::stoi(line);
      if (at > 5000 && at < 9100) keys.push_back(line);
    }
    return keys;
  }
};

// The question's Yes and No, as the system reads them or not, with the focus
// on either. Left goes only when it moves the focus to the Yes; when the run
// cannot tell, Left and Enter go as they always did, which answers a
// question with its Yes focused No. The last Enter goes only once the
// dialogs are gone: after a No the Save As is still up, and an Enter there
// would only bring the question back.
TEST(ViewerQuestions, TheOverwriteQuestionIsAnsweredYesWhateverHasTheFocus) {
  const Lines left_and_enter = {"6600 keys {LEFT} > Confirm Save As",
                                "7100 keys ~ > Confirm Save As", "7600 keys ~ > f1.pdf - Viewer"};
  const Lines enter_alone = {"7100 keys ~ > Confirm Save As", "7600 keys ~ > f1.pdf - Viewer"};
  const struct {
    const char* name;
    std::vector<std::int32_t> ids;
    std::size_t focus;
    bool readable;
    Lines keys;
    bool saved;
  } cases[] = {
      {"IDYES and IDNO, No focused", {6, 7}, 1, true, left_and_enter, true},
      {"IDYES and IDNO, Yes focused (the system's question under Wine)",
       {6, 7},
       0,
       true,
       enter_alone,
       true},
      {"two buttons of the viewer's own ids, No focused",
       {1001, 1002},
       1,
       true,
       left_and_enter,
       true},
      {"two buttons of the viewer's own ids, Yes focused",
       {1001, 1002},
       0,
       true,
       enter_alone,
       true},
      {"buttons that cannot be read, No focused", {6, 7}, 1, false, left_and_enter, true},
      {"buttons that cannot be read, Yes focused",
       {6, 7},
       0,
       false,
       {"6600 keys {LEFT} > Confirm Save As", "7100 keys ~ > Confirm Save As"},
       false},
  };
  for (const auto& c : cases) {
    const QuestionRun run(1, [&](FakeResavePlatform& p) {
      p.viewer.confirm_buttons = c.ids;
      p.viewer.confirm_focus = c.focus;
      p.viewer.confirm_buttons_readable = c.readable;
    });
    EXPECT_EQ(run.AnswerKeys(), c.keys) << c.name;
    EXPECT_EQ(run.platform.saved.size(), c.saved ? 1U : 0U) << c.name;
    EXPECT_EQ(run.view.warnings.size(), c.saved ? 0U : 1U) << c.name;
    if (c.saved) {
      EXPECT_EQ(run.LastTime(), "10100") << c.name << ": the pauses as ever";
    } else {
      EXPECT_EQ(run.Matching("keys %{F4}"),
                (Lines{"9100 keys %{F4} > Save As", "10100 keys %{F4} > f1.pdf - Viewer"}))
          << c.name << ": the Save As it left up is cancelled, then the viewer closed";
    }
  }
}

// "f1.pdf - Loading..." of the viewer's process for 1.5 s, then the viewer's
// own window: the wait took the splash, which went before the first key, so
// the wait goes on and the window that stays gets the keys, after the same
// pause. The splash gets none, and nothing is left open.
TEST(ViewerQuestions, ASplashThatGoesBeforeTheFirstKeyIsNotTheViewer) {
  const QuestionRun plain(1, [](FakeResavePlatform&) {});
  const QuestionRun splash(1, [](FakeResavePlatform& p) { p.viewer.splash_ms = 1500; });
  EXPECT_EQ(splash.Matching("poll f1"),
            (Lines{"1000 poll f1: found", "3500 poll f1: found", "12600 poll f1: none"}));
  EXPECT_EQ(splash.platform.saved, std::vector<std::u16string>{u"C:\\t\\f1.pdf"});
  // Every key as without the splash, 2.5 s later: the second wait's poll
  // and the pause before the keys.
  ASSERT_EQ(splash.platform.keys_sent, plain.platform.keys_sent);
  const Lines keys = splash.Matching("keys ");
  const Lines plain_keys = plain.Matching("keys ");
  ASSERT_EQ(keys.size(), plain_keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(std::stoi(keys[i]), std::stoi(plain_keys[i]) + 2500) << keys[i];
  }
  EXPECT_EQ(splash.platform.opens, 1);
  EXPECT_TRUE(splash.view.warnings.empty());
  EXPECT_EQ(splash.platform.windows.size(), 2U) << "only our own two windows are left";
}

// A splash after which the viewer shows a window titled otherwise, of a
// process the open did not start: the wait goes on within its 21 polls in
// all, finds nothing, and the file has no viewer: no key, no second open
// (something came up), and the end names the file.
TEST(ViewerQuestions, AWaitThatGoesOnAfterASplashKeepsItsBound) {
  const QuestionRun run(1, [](FakeResavePlatform& p) {
    p.viewer.splash_ms = 1500;
    p.viewer.title_override = u"Quarterly figures - Viewer";
    p.viewer.started_by_open = false;
  });
  const Lines polls = run.Matching("poll f1");
  ASSERT_EQ(polls.size(), 22U) << "21 in the waits, 1 in the close loop";
  EXPECT_EQ(polls[0], "1000 poll f1: found");
  EXPECT_EQ(polls[20], "22500 poll f1: none") << "the pause before the keys between the two";
  EXPECT_TRUE(run.platform.keys_sent.empty());
  EXPECT_EQ(run.platform.opens, 1);
  ASSERT_EQ(run.view.warnings.size(), 1U);
  EXPECT_NE(run.view.warnings[0].find(u"1 of 1 PDF file was not re-saved:\nC:\\t\\f1.pdf"),
            std::u16string::npos)
      << ToUtf8(run.view.warnings[0]);
}

// "Save changes?" (Yes, No, Cancel; Yes focused) in answer to Alt+F4, once or
// at every close. After a re-save the run moves the focus to No and presses
// it: the viewer closes without saving again. A file that was not re-saved
// has the question cancelled and its viewer left open, named in the box, and
// the next file goes on at once; so does a re-saved one whose No the run
// cannot tell. Never the 52 Alt+F4 of a viewer that does not close.
TEST(ViewerQuestions, AQuestionBeforeClosingIsAnsweredNotPressed) {
  const Lines told_no = {"9100 keys %{F4} > f1.pdf - Viewer", "10100 keys {RIGHT} > Save changes?",
                         "10600 keys ~ > Save changes?"};
  const struct {
    const char* name;
    Asks asks;
    bool resaved;
    bool readable;
    Lines keys;  // of the first file, from its close on
  } cases[] = {
      {"once, re-saved", Asks::Once, true, true, told_no},
      {"at every close, re-saved", Asks::Always, true, true, told_no},
      {"at every close, not re-saved",
       Asks::Always,
       false,
       true,
       {"12500 keys %{F4} > f1.pdf - Viewer", "13500 keys %{F4} > Save changes?"}},
      {"at every close, re-saved, its No not to be told",
       Asks::Always,
       true,
       false,
       {"9100 keys %{F4} > f1.pdf - Viewer", "10100 keys %{F4} > Save changes?"}},
  };
  for (const auto& c : cases) {
    const QuestionRun run(2, [&](FakeResavePlatform& p) {
      p.viewer.asks_before_closing = c.asks;
      p.viewer.question_buttons_readable = c.readable;
      // A viewer without Save As re-saves nothing.
      p.viewer.shows_dialogs = c.resaved;
    });
    const int second_open = std::stoi(run.Matching("open C:\\t\\f2.pdf").at(0));
    Lines keys;
    for (const std::string& line : run.Matching("keys ")) {
      const int at = std::stoi(line);
      if (at >= 9100 && at <= second_open && line.find("f2.pdf") == std::string::npos) {
        keys.push_back(line);
      }
    }
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_TRUE(run.Matching("saved again").empty()) << c.name;
    const bool left = !c.resaved || !c.readable;
    EXPECT_EQ(run.platform.saved.size(), c.resaved ? 2U : 0U) << c.name;
    const Window* first = run.platform.FindTitle(u"f1.pdf - Viewer");
    EXPECT_EQ(first != nullptr, left) << c.name;
    if (!left) {
      EXPECT_TRUE(run.view.warnings.empty()) << c.name;
      EXPECT_EQ(run.Matching("open C:\\t\\f2.pdf"), Lines{"11600 open C:\\t\\f2.pdf"}) << c.name;
      continue;
    }
    ASSERT_EQ(run.view.warnings.size(), 1U) << c.name << ": the box warns";
    const std::string warning = ToUtf8(run.view.warnings[0]);
    EXPECT_NE(warning.find("\nLeft open: \u201Cf1.pdf - Viewer\u201D, \u201Cf2.pdf - Viewer\u201D, "
                           "which asked before closing."),
              std::string::npos)
        << c.name << ": " << warning;
    EXPECT_EQ(run.Matching("keys %{F4} > f1.pdf - Viewer").size(), 1U) << c.name;
    EXPECT_EQ(run.Matching("keys %{F4} > Save changes?").size(), 2U)
        << c.name << ": each question cancelled once";
    EXPECT_EQ(first->got.back(), "%{F4}") << c.name << ": the last key the viewer got";
    EXPECT_NE(run.platform.FindTitle(u"f2.pdf - Viewer"), nullptr) << c.name;
    // Nor is the viewer left open taken for the person's window, to be
    // given the front back during the next file.
    for (const auto& [at, front] : run.platform.fronts) {
      EXPECT_FALSE(at > second_open && front == u"f1.pdf - Viewer") << c.name << ": at " << at;
    }
  }
}

// Ctrl+Shift+S keeps the viewer busy for 6 s before its Save As comes,
// longer than the dialog's wait: the run does not send it again into the
// queue of a viewer that answers no message (it would land in the Save As
// once that came), but waits until the viewer answers, finds the Save As
// there, and goes on with it.
TEST(ViewerQuestions, NoKeyIsQueuedForADialogThatIsNotThere) {
  const QuestionRun run(1, [](FakeResavePlatform& p) { p.viewer.busy_before_save_as_ms = 6000; });
  EXPECT_EQ(run.Matching("keys ^+S"), Lines{"2500 keys ^+S > f1.pdf - Viewer"});
  EXPECT_TRUE(run.Matching("queued").empty());
  EXPECT_EQ(run.platform.saved, std::vector<std::u16string>{u"C:\\t\\f1.pdf"});
  EXPECT_EQ(run.Matching("keys ~ > Save As"), Lines{"10000 keys ~ > Save As"});
  EXPECT_TRUE(run.view.warnings.empty());
}

}  // namespace
}  // namespace pagelift

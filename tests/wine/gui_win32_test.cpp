// Our GUI layer on a real window system: the error box, the style manager
// and forms built from layouts.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/error.h"
#include "gui/application_win32.h"
#include "gui/form_win32.h"
#include "gui/style_manager_win32.h"
#include "tests/wine/keyboard_input.h"
#include "tests/wine/own_dialog.h"
#include "tests/wine/window_probes.h"
#include "win/handles.h"
#include "win/message_pump.h"

namespace pagelift::gui {
namespace {

// What a dialog box of this process showed; its first button is pressed.
struct SeenBox {
  std::wstring caption;
  std::vector<std::wstring> texts;
  std::vector<std::wstring> buttons;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM seen) {
  wchar_t name[64] = {};
  wchar_t text[512] = {};
  GetClassNameW(child, name, 64);
  GetWindowTextW(child, text, 512);
  auto& box = *reinterpret_cast<SeenBox*>(seen);
  if (!IsWindowVisible(child) || !text[0]) return TRUE;
  std::wstring shown = text;
  std::erase(shown, L'&');  // a mnemonic's marker is not shown
  (std::wstring(name) == L"Button" ? box.buttons : box.texts).push_back(shown);
  return TRUE;
}

// Runs `show` and, from another thread, reads and dismisses the box it opens.
SeenBox WatchBox(const std::function<void()>& show) {
  SeenBox seen;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    for (int i = 0; i < 500 && !done; ++i) {
      HWND box = testing::FindOwnVisibleDialog();
      if (box) {
        Sleep(100);
        wchar_t caption[256] = {};
        GetWindowTextW(box, caption, 256);
        seen.caption = caption;
        EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&seen));
        HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
        PostMessageW(button, BM_CLICK, 0, 0);
        return;
      }
      Sleep(20);
    }
  });
  show();
  done = true;
  watcher.join();
  return seen;
}

TEST(ErrorBox, CaptionedWithTheProgramsTitleWithTheMessageAsASentenceAndOneButton) {
  Application.Initialize();
  EXPECT_EQ(Application.Title(), u"gui_win32_test");
  const SeenBox seen =
      WatchBox([] { Application.ShowException(Error(u"The specified path is too long")); });
  EXPECT_EQ(seen.caption, L"gui_win32_test");
  EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"The specified path is too long."});
  EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
}

TEST(ErrorBox, AnErrorLeavingAHandlerEndsThereAndIsShown) {
  Application.Initialize();
  bool after = false;
  const SeenBox seen = WatchBox([&] {
    Application.RunHandler([] { throw Error(u"'X' is not a valid integer value"); });
    after = true;
  });
  EXPECT_TRUE(after);
  EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"'X' is not a valid integer value."});
}

TEST(StyleManager, AStyleMissingFromTheResourcesIsReportedAndTheSystemLookStays) {
  Application.Initialize();
  bool found = true;
  const SeenBox seen = WatchBox([&] { found = TStyleManager::TrySetStyle(u"Ruby Graphite"); });
  EXPECT_FALSE(found);
  EXPECT_FALSE(TStyleManager::Active());
  EXPECT_EQ(seen.caption, L"gui_win32_test");
  EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"Style 'Ruby Graphite' not found"});
  EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"Close"});
  EXPECT_EQ(TStyleManager::ResolveColour("clBtnFace", 0), GetSysColor(COLOR_BTNFACE));
}

// A form built from one of this program's layouts, with a handler of each
// kind under the names test_form.layout gives them.
class TestForm : public TForm {
 public:
  explicit TestForm(std::string layout) : TForm(std::move(layout)) {}
  int created = 0;
  int clicked = 0;
  int link_clicked = 0;
  int drawn = 0;

 protected:
  Handler FindHandler(std::string_view name) override {
    static constexpr HandlerEntry<TestForm> kHandlers[] = {
        {"FormCreate", &TestForm::FormCreate},
        {"btnGoClick", &TestForm::btnGoClick},
        {"lblLinkClick", &TestForm::lblLinkClick},
    };
    return BindHandler(kHandlers, name);
  }
  DrawPanelHandler FindDrawPanelHandler(std::string_view name) override {
    static constexpr DrawPanelEntry<TestForm> kHandlers[] = {
        {"StatusBarDrawPanel", &TestForm::StatusBarDrawPanel},
    };
    return BindHandler(kHandlers, name);
  }

 private:
  void FormCreate() { ++created; }
  void btnGoClick() { ++clicked; }
  void lblLinkClick() { ++link_clicked; }
  void StatusBarDrawPanel(TStatusBar&, const TStatusPanel&, const RECT&) { ++drawn; }
};

// What each of our windows had bound to it once its WM_CREATE was handled.
struct BoundAtCreate {
  std::wstring window_class;
  const TBoundWindow* bound;
};
std::vector<BoundAtCreate> bound_at_create;

LRESULT CALLBACK AfterEachMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto& call = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && call.message == WM_CREATE) {
    wchar_t name[64] = {};
    GetClassNameW(call.hwnd, name, 64);
    if (std::wstring_view(name).starts_with(L"Pagelift")) {
      try {
        bound_at_create.push_back({name, TBoundWindow::Of(call.hwnd)});
      } catch (...) {
      }
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Form, ItsWindowsKnowTheirObjectsFromCreationOnAndItsHandlersAreBound) {
  Application.Initialize();
  TestForm form("TESTFORM");
  HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, AfterEachMessage, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  bound_at_create.clear();
  form.Create(false);
  // A form other than the main one makes its controls' windows when they
  // are first needed; its creation handler has run all the same.
  EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), nullptr);
  EXPECT_EQ(form.created, 1);
  const auto* panel = form.Find<TPanel>("Panel1");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->Handle(), nullptr);
  UnhookWindowsHookEx(hook);

  ASSERT_EQ(bound_at_create.size(), 2U);
  EXPECT_EQ(bound_at_create[0].window_class, L"PageliftForm");
  EXPECT_EQ(bound_at_create[0].bound, &form);
  EXPECT_EQ(bound_at_create[1].window_class, L"PageliftContainer");
  EXPECT_EQ(bound_at_create[1].bound, panel);
  // A control of a system class, bound once its window is made; the same
  // binding, and no other window's.
  const auto* go = form.Find<TButton>("btnGo");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(TBoundWindow::Of(go->Handle()), go);
  EXPECT_EQ(TBoundWindow::Of(GetDesktopWindow()), nullptr);
  wchar_t caption[32] = {};
  GetWindowTextW(form.Handle(), caption, 32);
  EXPECT_STREQ(caption, L"Test form");

  EXPECT_EQ(form.created, 1);
  form.Show();
  for (int i = 0; i < 50 && form.drawn == 0; ++i) {
    ProcessMessages();
    Sleep(20);
  }
  EXPECT_GT(form.drawn, 0) << "the owner-drawn panel's handler";
  SendMessageW(form.Find<TButton>("btnGo")->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.clicked, 1);

  form.Destroy();
  EXPECT_EQ(form.Handle(), nullptr);
}

TEST(Form, AHandlerNameTheFormLacksFailsItsCreation) {
  Application.Initialize();
  const struct {
    const char* layout;
    const char16_t* message;
  } cases[] = {
      {"MISSPELTCLICK", u"The form frmTest has no handler btnGoClik"},
      {"MISSPELTCREATE", u"The form frmTest has no handler FormCreat"},
      {"MISSPELTDRAWPANEL", u"The form frmTest has no handler StatusBarDrawPanl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    TestForm form(c.layout);
    try {
      form.Create(false);
      ADD_FAILURE() << "created";
    } catch (const Error& error) {
      EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(form.created, 0) << "no creation handler runs";
  }
}

// The pixels of the top row of `window` on the screen in `colour`.
int TopRowIn(HWND window, COLORREF colour) {
  RECT r;
  GetWindowRect(window, &r);
  r.bottom = r.top + 1;
  const DWORD rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  const std::vector<DWORD> row = testing::ScreenPixels(r);
  return static_cast<int>(std::count(row.begin(), row.end(), rgb));
}

// After the button, Tab reaches the link, which shows its focus ring; Enter
// clicks it as it goes down and Space as it comes up, once each, and other
// keys not at all; Tab goes back to the button, and the ring away.
TEST(Form, ALinkTakesTheKeyboardAfterTheButtonsWithAFocusRingAndEnterOrSpaceClickIt) {
  Application.Initialize();
  TestForm form("LINKFORM");
  form.Create(false);
  form.Show();
  SetForegroundWindow(form.Handle());
  testing::PumpAsTheLoop();
  HWND go = form.Find<TButton>("btnGo")->Handle();
  auto* link = form.Find<TLabel>("lblLink");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(GetWindowLongW(link->Handle(), GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(GetFocus(), go);
  const COLORREF ring = TStyleManager::Colour(ColourRole::LinkFocusRing);
  RECT bounds;
  GetWindowRect(link->Handle(), &bounds);
  const int width = bounds.right - bounds.left;
  EXPECT_EQ(TopRowIn(link->Handle(), ring), 0) << "no ring without the focus";

  testing::Press(VK_TAB);
  testing::PumpAsTheLoop();
  EXPECT_EQ(GetFocus(), link->Handle());
  EXPECT_EQ(TopRowIn(link->Handle(), ring), width) << "the ring along its top";
  const struct {
    WORD key;
    const char* name;
    int clicks;  // by now
  } keys[] = {
      {VK_RETURN, "Enter", 1}, {VK_SPACE, "Space", 2}, {'A', "A", 2}, {VK_ESCAPE, "Escape", 2}};
  for (const auto& key : keys) {
    testing::Press(key.key);
    testing::PumpAsTheLoop();
    EXPECT_EQ(form.link_clicked, key.clicks) << key.name;
  }
  EXPECT_EQ(form.clicked, 0) << "the button";

  testing::Press(VK_TAB);
  testing::PumpAsTheLoop();
  EXPECT_EQ(GetFocus(), go);
  EXPECT_EQ(TopRowIn(link->Handle(), ring), 0) << "the ring gone with the focus";
  form.Destroy();
}

}  // namespace
}  // namespace pagelift::gui

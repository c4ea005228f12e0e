// The layout reader: a form's design from its layout text, the line of what it
// refuses, and the font each control of it takes.
#include "gui/layout.h"

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

#include "base/error.h"

namespace pagelift::gui {
namespace {

// Feeds layout texts to ParseLayout and checks either the form it builds or the error it throws.
// This sample is one form with four controls, which the first test looks up by name; the second
// test uses short broken texts of its own. The raw string keeps each backslash, so the reader, not
// the compiler, turns \" and \r\n into characters.
constexpr std::string_view kLayout = R"(# a small window
form frmTest
  caption "Test \"window\""
  client 416 304
  border single
  icons system minimize
  position screen-center
  font "Tahoma" -11
  oncreate FormCreate

control Panel1 panel
  parent frmTest
  bounds 0 244 416 41
  align bottom
  bevel-outer lowered
control btnGo button
  parent Panel1
  bounds 333 8 75 25
  caption "Go"
  onclick btnGoClick
control Label1 label
  parent frmTest
  bounds 1 2 3 4
  word-wrap
  caption "One.\r\n\r\nTwo é."
  font "Tahoma" -13 bold
  colour clRed
  cursor hand-point
control StatusBar status-bar
  parent frmTest
  font status
  panel text 80
  panel owner-draw 50
)";

// The names passed to Find must match those in kLayout, because the pointer it returns is
// dereferenced at once.
TEST(LayoutTest, ReadsFormsControlsAndTheirSettings) {
  const FormLayout form = ParseLayout(kLayout);
  EXPECT_EQ(form.name, "frmTest");
  EXPECT_EQ(form.caption, u"Test \"window\"");
  EXPECT_EQ(form.client_width, 416);
  // The icons line lists only system and minimize, so the maximize box must stay off.
  EXPECT_TRUE(form.system_menu && form.minimize_box && !form.maximize_box);
  EXPECT_EQ(form.on_create, "FormCreate");
  ASSERT_EQ(form.controls.size(), 4U);

  const ControlLayout& go = *form.Find("btnGo");
  EXPECT_EQ(go.parent, "Panel1");
  EXPECT_EQ(std::tuple(go.left, go.top, go.width, go.height), std::tuple(333, 8, 75, 25));
  EXPECT_EQ(go.on_click, "btnGoClick");
  EXPECT_EQ(form.Find("Panel1")->align, Align::Bottom);
  EXPECT_EQ(form.Find("Panel1")->bevel_outer, Bevel::Lowered);

  const ControlLayout& label = *form.Find("Label1");
  EXPECT_EQ(label.caption, u"One.\r\n\r\nTwo \u00E9.");  // UTF-8 in the layout
  // An assertion, not an expectation: the test has to stop here if there is no font, as the next
  // lines read through it.
  ASSERT_TRUE(label.font.has_value());
  EXPECT_EQ(label.font->height, -13);
  EXPECT_TRUE(label.font->bold);
  EXPECT_EQ(label.colour, "clRed");
  EXPECT_EQ(label.cursor, Cursor::HandPoint);
  EXPECT_TRUE(label.word_wrap);

  const ControlLayout& status = *form.Find("StatusBar");
  EXPECT_TRUE(status.font->system_status_font);
  // Guards the indexing below; panels keep the order of their lines in the layout.
  ASSERT_EQ(status.panels.size(), 2U);
  EXPECT_EQ(status.panels[1].style, PanelStyle::OwnerDraw);
  EXPECT_EQ(status.panels[0].width, 80);
}

// Lines count from 1. A missing parent or form is reported without a line, while a repeated name
// is refused at the second control's line even when its kind differs.
TEST(LayoutTest, BadLayoutsAreRefusedWithTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"form f\n  client 1\n", "layout line 2: 'client' takes 2 values"},
      {"form f\n  caption Go\n", "layout line 2: 'caption' takes a quoted text"},
      {"form f\ncontrol b button\n  parent f\n  bounds 1 2 x 4\n",
       "layout line 4: 'x' is not a number"},
      {"form f\ncontrol b knob\n", "layout line 2: 'knob' is not known here"},
      {"form f\n  colour\n", "layout line 2: 'colour' takes 1 value"},
      {"form f\n  wobble 3\n", "layout line 2: unknown property 'wobble'"},
      {"form f\n  caption \"open\n", "layout line 2: unterminated text"},
      {"control b button\n", "layout line 1: a control before the form"},
      {"form f\ncontrol b button\n  parent nowhere\n", "layout: b has no parent 'nowhere'"},
      {"form f\ncontrol b button\n  parent f\ncontrol b label\n",
       "layout line 4: a second control named b"},
      {"# nothing\n", "layout: no form"},
  };
  for (const auto& c : cases) {
    try {
      // Returning normally is the failure here; it is recorded and the loop goes on to the next
      // text.
      ParseLayout(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const Error& e) {
      // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// A font on the form and on one panel only, with controls nested below
// both: each takes the nearest one above it.
constexpr std::string_view kFonts = R"(form f
  client 300 200
  font "Tahoma" -11
control Buttons panel
  parent f
  bounds 0 160 300 40
control Note label
  parent Buttons
  bounds 4 4 50 13
control Rest panel
  parent f
  bounds 0 0 300 160
  font "Tahoma" -13 bold
control Inner group-box
  parent Rest
  bounds 1 2 3 4
control Caption label
  parent Inner
  bounds 10 20 30 40
)";

TEST(LayoutTest, AControlHasItsOwnFontElseItsNearestParentsElseTheForms) {
  const FormLayout form = ParseLayout(kFonts);
  const struct {
    const char* control;
    int height;
    bool bold;
  } cases[] = {
      {"Rest", -13, true},     // its own
      {"Caption", -13, true},  // Inner has none, Rest has one
      {"Note", -11, false},    // neither it nor Buttons: the form's
  };
  for (const auto& c : cases) {
    const Font& font = form.FontOf(*form.Find(c.control));
    EXPECT_EQ(font.height, c.height) << c.control;
    EXPECT_EQ(font.bold, c.bold) << c.control;
  }
}

}  // namespace
}  // namespace pagelift::gui

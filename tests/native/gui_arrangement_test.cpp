// Where a layout puts its controls, their bounds at a display scale, the
// status bar's panel edges, and their tab and focus order.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gui/arrangement.h"
#include "gui/layout.h"

namespace pagelift::gui {
namespace {

// Two bottom-aligned controls with a client-aligned one between them, as the
// About window has its button panel below the panel that fills the rest.
constexpr std::string_view kAligned = R"(form f
  client 300 200
  font "Tahoma" -11
control Buttons panel
  parent f
  bounds 0 160 300 40
  align bottom
control Note label
  parent Buttons
  bounds 4 4 50 13
  align bottom
control Rest panel
  parent f
  bounds 7 7 7 7
  align client
  font "Tahoma" -13 bold
control Status status-bar
  parent f
  bounds 0 140 300 20
  align bottom
control Inner group-box
  parent Rest
  bounds 1 2 3 4
  align client
control Caption label
  parent Inner
  bounds 10 20 30 40
)";

std::string Describe(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

TEST(ArrangementTest, ClientFillsWhatTheBottomControlsBeforeItLeaveTheRestKeepTheirBounds) {
  const FormLayout form = ParseLayout(kAligned);
  const struct {
    const char* control = nullptr;
    Size parent_client;
    const char* bounds = nullptr;
  } cases[] = {
      // Bottom-aligned controls keep the bounds of their design.
      {"Buttons", {300, 200}, "0,160 300x40"},
      {"Status", {300, 200}, "0,140 300x20"},
      {"Note", {300, 40}, "4,4 50x13"},
      // Less Buttons, created before it; not Status, created after it, nor
      // Note, a control of another parent.
      {"Rest", {300, 200}, "0,0 300x160"},
      {"Rest", {120, 90}, "0,0 120x50"},
      // Alone in its parent, it fills the parent's client area.
      {"Inner", {300, 160}, "0,0 300x160"},
      {"Caption", {300, 160}, "10,20 30x40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(Describe(AlignedBounds(form, *form.Find(c.control), c.parent_client, 96)), c.bounds);
  }
}

// At another scale every edge is scaled on its own, so that what meets in
// the design still meets: the client-aligned panel ends where the scaled
// bottom-aligned ones begin.
TEST(ArrangementTest, AtAnotherScaleEveryEdgeIsScaledAndAlignedControlsStillMeet) {
  const FormLayout form = ParseLayout(kAligned);
  const struct {
    const char* control = nullptr;
    int dpi = 0;
    Size parent_client;
    const char* bounds = nullptr;
  } cases[] = {
      {"Buttons", 144, {450, 300}, "0,240 450x60"},
      {"Status", 144, {450, 300}, "0,210 450x30"},
      {"Rest", 144, {450, 300}, "0,0 450x240"},
      // 4 * 1.25 = 5, 54 * 1.25 = 67.5 to 68, 17 * 1.25 = 21.25 to 21.
      {"Note", 120, {375, 50}, "5,5 63x16"},
      {"Buttons", 120, {375, 250}, "0,200 375x50"},
      {"Rest", 120, {375, 250}, "0,0 375x200"},
      // 10 * 1.75 = 17.5 to 18, 40 * 1.75 = 70, 60 * 1.75 = 105.
      {"Caption", 168, {525, 280}, "18,35 52x70"},
      {"Caption", 192, {600, 320}, "20,40 60x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " at " + std::to_string(c.dpi));
    EXPECT_EQ(Describe(AlignedBounds(form, *form.Find(c.control), c.parent_client, c.dpi)),
              c.bounds);
  }
}

// Each edge is the sum of the design widths before it, scaled once: widths
// scaled one by one and summed would round apart from it where two halves
// round up (45 and 45 at 120 or 144 pixels per inch).
TEST(ArrangementTest, StatusPanelEdgesAreScaledWhereTheyEndAndTheLastTakesTheRest) {
  const std::vector<StatusPanelLayout> main_window = {
      {PanelStyle::Text, 80}, {PanelStyle::Text, 45}, {PanelStyle::OwnerDraw, 50}};
  const std::vector<StatusPanelLayout> halves = {
      {PanelStyle::Text, 45}, {PanelStyle::Text, 45}, {PanelStyle::OwnerDraw, 50}};
  const struct {
    const std::vector<StatusPanelLayout>& panels;
    int dpi;
    std::vector<int> edges;
  } cases[] = {
      {main_window, 96, {80, 125, -1}},
      {main_window, 120, {100, 156, -1}},  // 125 * 1.25 = 156.25
      {main_window, 144, {120, 188, -1}},  // 125 * 1.5 = 187.5, away from zero
      {main_window, 192, {160, 250, -1}},
      {halves, 96, {45, 90, -1}},
      {halves, 120, {56, 113, -1}},  // 90 * 1.25 = 112.5; 56 + 56 would be 112
      {halves, 144, {68, 135, -1}},  // 90 * 1.5 = 135; 68 + 68 would be 136
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PanelEdges(c.panels, c.dpi), c.edges)
        << "widths " << c.panels[0].width << ", " << c.panels[1].width << " at " << c.dpi;
  }
  EXPECT_EQ(PanelEdges({}, 144), std::vector<int>());

  // A text wider than its panel widens it, and moves those after it; a
  // narrower one, or one of the last panel, changes nothing.
  const struct {
    int dpi;
    std::vector<int> needed;
    std::vector<int> edges;
  } grown[] = {
      {96, {97}, {97, 142, -1}},
      {96, {60, 50}, {80, 130, -1}},
      {96, {0, 0, 500}, {80, 125, -1}},
      {144, {130, 70}, {130, 200, -1}},  // 68 designed for the second: 2 more
  };
  for (const auto& g : grown) {
    EXPECT_EQ(PanelEdges(main_window, g.dpi, g.needed), g.edges) << "at " << g.dpi;
  }
}

std::vector<std::string> Names(const std::vector<const ControlLayout*>& controls) {
  std::vector<std::string> names;
  names.reserve(controls.size());
  for (const ControlLayout* c : controls) names.push_back(c->name);
  return names;
}

TEST(ArrangementTest, TheStopsAndContainersOfOneParentByTabOrderEqualOrdersInCreationOrder) {
  const FormLayout form = ParseLayout(R"(form f
control Panel1 panel
  parent f
  tab-order 1
control Later button
  parent Panel1
  tab-order 2
control First button
  parent Panel1
  tab-order 0
control Label1 label
  parent Panel1
  tab-order 0
control Tie1 button
  parent Panel1
  tab-order 1
control Tie2 button
  parent Panel1
  tab-order 1
control Outside button
  parent f
  tab-order 5
control Unordered button
  parent f
)");
  const struct {
    const char* parent;
    std::vector<std::string> stops;
  } cases[] = {
      {"Panel1", {"First", "Tie1", "Tie2", "Later"}},
      // A container is ordered among its parent's stops.
      {"f", {"Unordered", "Panel1", "Outside"}},
      {"Later", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(TabOrder(form, c.parent)), c.stops) << c.parent;
  }
}

// Containers, nested ones too, stand for their buttons where their own tab
// order puts them, whatever the order of creation; a container without
// buttons and a label add nothing.
TEST(ArrangementTest, TheFormsButtonsInFocusOrderWithEachContainerInItsTabOrder) {
  const struct {
    const char* name;
    const char* layout;
    std::vector<std::string> order;
  } cases[] = {
      {"as the main window",
       R"(form f
control Label1 label
  parent f
control Panel1 panel
  parent f
  tab-order 0
control Go button
  parent Panel1
  tab-order 0
control About button
  parent Panel1
  tab-order 1
control Cancel button
  parent Panel1
  tab-order 2
)",
       {"Go", "About", "Cancel"}},
      {"containers created against their tab order",
       R"(form f
control Late panel
  parent f
  tab-order 2
control InLate button
  parent Late
control Empty panel
  parent f
  tab-order 0
control Box group-box
  parent Empty
control Middle button
  parent f
  tab-order 1
control Early group-box
  parent f
  tab-order 0
control Second button
  parent Early
  tab-order 1
control Inner panel
  parent Early
  tab-order 0
control Nested button
  parent Inner
)",
       {"Nested", "Second", "Middle", "InLate"}},
      {"no buttons", "form f\ncontrol P panel\n  parent f\n", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(FocusOrder(ParseLayout(c.layout))), c.order) << c.name;
  }
}

TEST(ArrangementTest, ButtonsAndLinksAreTabStops) {
  const struct {
    const char* kind;
    const char* click;  // its click handler, if any
    bool stop;
  } cases[] = {
      {"button", "", true},      {"label", "", false},        {"label", "Open", true},
      {"panel", "", false},      {"panel", "Open", false},    {"group-box", "", false},
      {"status-bar", "", false}, {"progress-bar", "", false}, {"image", "", false},
      {"image", "Open", false},
  };
  for (const auto& c : cases) {
    std::string layout = std::string("form f\ncontrol c ") + c.kind + "\n  parent f\n";
    if (*c.click) layout += std::string("  onclick ") + c.click + "\n";
    const FormLayout form = ParseLayout(layout);
    EXPECT_EQ(IsTabStop(form.controls.front()), c.stop) << c.kind << " " << c.click;
    EXPECT_EQ(IsLink(form.controls.front()), c.stop && std::string(c.kind) == "label")
        << c.kind << " " << c.click;
  }
}

}  // namespace
}  // namespace pagelift::gui

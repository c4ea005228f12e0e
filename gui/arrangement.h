// Where a layout puts its controls and in which order the Tab key visits
// them: pure functions of the layout record, with no window.
#pragma once

#include <string_view>
#include <vector>

#include "gui/layout.h"

namespace pagelift::gui {

// A rectangle in a parent's client coordinates, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
};

// A control's design bounds at `dpi`: each edge scaled, so that controls
// that meet in the design still meet.
Rect ScaledBounds(const ControlLayout& control, int dpi);

// The rectangle a control of `form` is created at, at `dpi`, in a parent
// whose client area is `parent_client`. A client-aligned control fills the
// client area less the heights of the bottom-aligned controls of the same
// parent created before it; every other control, bottom-aligned ones too,
// keeps the bounds of its design.
Rect AlignedBounds(const FormLayout& form, const ControlLayout& control, Size parent_client,
                   int dpi);

// The right edges of a status bar's panels at `dpi`, -1 for the last, which
// takes the rest of the bar. A panel whose text needs more pixels than its
// design gives it (`needed`, by panel, at `dpi`; none for a panel past its
// end) grows to that, and those after it move on.
std::vector<int> PanelEdges(const std::vector<StatusPanelLayout>& panels, int dpi,
                            const std::vector<int>& needed = {});

// Whether the control is a link: a label that does something when clicked.
bool IsLink(const ControlLayout& control);

// Whether the Tab key stops at the control, as its kind's row says.
bool IsTabStop(const ControlLayout& control);

// The tab stops and containers (the kinds that hold others) among the controls of
// one parent (the form's name or a control's), by their tab order; equal
// orders keep their creation order. Their windows stand in this order, so
// that the system's Tab goes through a container's stops where its tab
// order puts it.
std::vector<const ControlLayout*> TabOrder(const FormLayout& form, std::string_view parent);

// Every tab stop of the form, in the order the tab orders give them: each
// parent's tab stops and containers (the kinds that hold others) by their tab
// order, a container standing for its own stops in that order. The first
// is the control a form focuses when it is shown.
std::vector<const ControlLayout*> FocusOrder(const FormLayout& form);

}  // namespace pagelift::gui

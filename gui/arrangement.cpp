// The client alignment, the tab order and the focus order of a layout's
// controls.
#include "gui/arrangement.h"

#include <algorithm>

#include "gui/dpi.h"

namespace pagelift::gui {

// Works out rectangles and keyboard order from the layout record alone, keeping nothing between
// calls. AlignedBounds builds on ScaledBounds, which scales edges rather than sizes. TabOrder and
// FocusOrder share one sorted selection of a parent's controls, but only FocusOrder descends into
// containers.
Rect ScaledBounds(const ControlLayout& control, int dpi) {
  return {Scaled(control.left, dpi), Scaled(control.top, dpi),
          Scaled(control.left + control.width, dpi), Scaled(control.top + control.height, dpi)};
}

Rect AlignedBounds(const FormLayout& form, const ControlLayout& control, Size parent_client,
                   int dpi) {
  if (control.align != Align::Client) return ScaledBounds(control, dpi);
  Rect bounds{0, 0, parent_client.width, parent_client.height};
  for (const ControlLayout& sibling : form.controls) {
    // Compares addresses, so `control` must be the element in form.controls and not a copy; with a
    // copy, bottom-aligned siblings created later would be subtracted too.
    if (&sibling == &control) break;
    if (sibling.parent == control.parent && sibling.align == Align::Bottom) {
      const Rect scaled = ScaledBounds(sibling, dpi);
      // Uses the difference of scaled edges, the same height the sibling itself gets, so no gap or
      // overlap comes from rounding. Heights of 20 and 30 in a client area 400 high leave 350.
      bounds.bottom -= scaled.bottom - scaled.top;
    }
  }
  return bounds;
}

std::vector<int> PanelEdges(const std::vector<StatusPanelLayout>& panels, int dpi,
                            const std::vector<int>& needed) {
  std::vector<int> edges;
  int right = 0;
  int designed_before = 0;
  int grown = 0;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    right += panels[i].width;
    const int designed = Scaled(right, dpi);
    if (i < needed.size()) grown += std::max(0, needed[i] - (designed - designed_before));
    designed_before = designed;
    edges.push_back(i + 1 == panels.size() ? -1 : designed + grown);
  }
  return edges;
}

namespace {

bool IsContainer(const ControlLayout& control) {
  return RowOf(control.kind).container;
}

// The controls of one parent that `keep` accepts, by their tab order; equal
// orders keep their creation order.
template <typename Keep>
std::vector<const ControlLayout*> ByTabOrder(const FormLayout& form, std::string_view parent,
                                             Keep keep) {
  std::vector<const ControlLayout*> found;
  for (const ControlLayout& c : form.controls) {
    // The pointers lead into form.controls and hold only while that vector is unchanged.
    if (c.parent == parent && keep(c)) found.push_back(&c);
  }
  std::stable_sort(found.begin(), found.end(), [](const ControlLayout* a, const ControlLayout* b) {
    return a->tab_order < b->tab_order;
  });
  return found;
}

void AppendFocusOrder(const FormLayout& form, std::string_view parent,
                      std::vector<const ControlLayout*>& order) {
  const auto stop_or_container = [](const ControlLayout& c) {
    return IsTabStop(c) || IsContainer(c);
  };
  for (const ControlLayout* c : ByTabOrder(form, parent, stop_or_container)) {
    // Tested first: a container that is itself a tab stop is listed and its children are not
    // visited.
    if (IsTabStop(*c)) {
      order.push_back(c);
    } else {
      AppendFocusOrder(form, c->name, order);
    }
  }
}

}  // namespace

bool IsLink(const ControlLayout& control) {
  return control.kind == ControlKind::Label && !control.on_click.empty();
}

bool IsTabStop(const ControlLayout& control) {
  switch (RowOf(control.kind).tab_stop) {
    case TabStop::Always:
      return true;
    case TabStop::WhenClickable:
      return !control.on_click.empty();
    case TabStop::Never:
      break;
  }
  return false;
}

std::vector<const ControlLayout*> TabOrder(const FormLayout& form, std::string_view parent) {
  return ByTabOrder(form, parent,
                    [](const ControlLayout& c) { return IsTabStop(c) || IsContainer(c); });
}

std::vector<const ControlLayout*> FocusOrder(const FormLayout& form) {
  std::vector<const ControlLayout*> order;
  // Top-level controls carry the form's name as their parent, so the walk starts there.
  AppendFocusOrder(form, form.name, order);
  return order;
}

}  // namespace pagelift::gui

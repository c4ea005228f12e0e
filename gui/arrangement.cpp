// The client alignment and the tab order of a layout's controls.
#include "gui/arrangement.h"

#include <algorithm>

namespace pagelift::gui {

Rect AlignedBounds(const FormLayout& form, const ControlLayout& control, Size parent_client) {
  if (control.align != Align::Client) {
    return {control.left, control.top, control.left + control.width, control.top + control.height};
  }
  Rect bounds{0, 0, parent_client.width, parent_client.height};
  for (const ControlLayout& sibling : form.controls) {
    if (&sibling == &control) break;
    if (sibling.parent == control.parent && sibling.align == Align::Bottom) {
      bounds.bottom -= sibling.height;
    }
  }
  return bounds;
}

bool IsTabStop(const ControlLayout& control) {
  return control.kind == ControlKind::Button;
}

std::vector<const ControlLayout*> TabOrder(const FormLayout& form, std::string_view parent) {
  std::vector<const ControlLayout*> stops;
  for (const ControlLayout& c : form.controls) {
    if (c.parent == parent && IsTabStop(c)) stops.push_back(&c);
  }
  std::stable_sort(stops.begin(), stops.end(), [](const ControlLayout* a, const ControlLayout* b) {
    return a->tab_order < b->tab_order;
  });
  return stops;
}

}  // namespace pagelift::gui

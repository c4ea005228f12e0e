// The kinds of control a layout may hold, one row a kind: everything else
// (the kind's name in the layouts, the class its window is made as, the
// containers, the tab stops) is read from this table. A new kind is a row
// here and a class of its own (see controls_win32.h).
#pragma once

#include <string_view>

namespace pagelift::gui {

// Where the Tab key stops: at every control of the kind, at none, or at one
// with a click handler (a label that is a link).
enum class TabStop { Never, Always, WhenClickable };

// KIND(Id, "name in the layouts", Class, holds others, tab stop). The class
// is read by the Win32 side only (the form's builder); the portable core
// never names it.
#define PAGELIFT_CONTROL_KINDS(KIND)                                     \
  KIND(Label, "label", TLabel, false, TabStop::WhenClickable)            \
  KIND(Panel, "panel", TPanel, true, TabStop::Never)                     \
  KIND(Button, "button", TButton, false, TabStop::Always)                \
  KIND(GroupBox, "group-box", TGroupBox, true, TabStop::Never)           \
  KIND(StatusBar, "status-bar", TStatusBar, false, TabStop::Never)       \
  KIND(ProgressBar, "progress-bar", TProgressBar, false, TabStop::Never) \
  KIND(Image, "image", TImage, false, TabStop::Never)

// The kinds by their ids, in the table's order.
#define PAGELIFT_KIND_ID(id, name, type, container, stop) id,
enum class ControlKind { PAGELIFT_CONTROL_KINDS(PAGELIFT_KIND_ID) };
#undef PAGELIFT_KIND_ID

// What the portable core knows of a kind.
struct ControlKindRow {
  ControlKind kind;
  std::string_view name;  // as the layouts write it
  bool container;         // holds other controls: their tab stops go with it
  TabStop tab_stop;
};

#define PAGELIFT_KIND_ROW(id, name, type, container, stop) \
  ControlKindRow{ControlKind::id, (name), (container), (stop)},
inline constexpr ControlKindRow kControlKinds[] = {PAGELIFT_CONTROL_KINDS(PAGELIFT_KIND_ROW)};
#undef PAGELIFT_KIND_ROW

// The row of `kind`.
constexpr const ControlKindRow& RowOf(ControlKind kind) {
  return kControlKinds[static_cast<int>(kind)];
}

}  // namespace pagelift::gui

// The layout record, a form's design as its layout resource gives it, and the
// reader of that text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/control_kinds.h"

namespace pagelift::gui {

// A window's design, as the layout resources describe it: pixel positions at
// 96 pixels per inch, fonts, colours and the names of the handlers to bind.

enum class Align { None, Bottom, Client };
enum class Bevel { None, Lowered, Raised };
enum class BorderStyle { Single, Dialog };
enum class FormPosition { ScreenCenter, MainFormCenter };
enum class Cursor { Default, HandPoint };
enum class PanelStyle { Text, OwnerDraw };

struct Font {
  std::u16string name = u"Tahoma";
  int height = -11;
  bool bold = false;
  // The system's status-bar font instead of name and height.
  bool system_status_font = false;
};

// A colour by its library name ("clBtnFace", "clRed", "clHighlight",
// "clWindowText") or as "#RRGGBB".
using ColourName = std::string;

struct StatusPanelLayout {
  PanelStyle style = PanelStyle::Text;
  int width = 50;
};

struct ControlLayout {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string parent;  // the form's name or a control's
  int left = 0, top = 0, width = 0, height = 0;
  std::u16string caption;
  std::optional<Font> font;  // the parent's when empty
  ColourName colour;         // text colour for labels; empty: the font's default
  Align align = Align::None;
  int tab_order = 0;
  Cursor cursor = Cursor::Default;
  bool word_wrap = false;
  bool auto_size = false;
  Bevel bevel_outer = Bevel::Raised;
  std::string on_click;
  std::string on_draw_panel;
  std::vector<StatusPanelLayout> panels;
  int min = 0, max = 100, position = 0;
  std::string picture;  // the name of a PNG resource
};

struct FormLayout {
  std::string name;
  std::u16string caption;
  int client_width = 0, client_height = 0;
  BorderStyle border = BorderStyle::Single;
  bool system_menu = true;
  bool minimize_box = false;
  bool maximize_box = false;
  FormPosition position = FormPosition::ScreenCenter;
  bool stay_on_top = false;
  ColourName colour = "clBtnFace";
  Font font;
  std::string on_create;
  std::vector<ControlLayout> controls;  // in creation order

  const ControlLayout* Find(std::string_view control) const;
  // The font a control of this form is drawn in: its own, else its nearest
  // parent's that has one, else the form's.
  const Font& FontOf(const ControlLayout& control) const;
};

// Reads a layout text (UTF-8). One property a line, a block opened by
// "form NAME" or "control NAME KIND"; "#" starts a comment; text in double
// quotes may hold \r, \n, \" and \\. Throws Error naming the line of the
// first thing it cannot read.
FormLayout ParseLayout(std::string_view text);

}  // namespace pagelift::gui

// Reading a layout text into its layout record.
#include "gui/layout.h"

#include <charconv>
#include <map>

#include "base/error.h"
#include "base/utf8.h"

namespace pagelift::gui {
namespace {

// Turns a layout text into a form record in one pass. ParseLayout cuts the text into lines, Split
// makes words of each, and a Reader checks and converts those words. A form or control line opens
// a block, and the lines after it go to ReadFormProperty, or to ReadControlProperty for the newest
// control. Whatever cannot be read throws, so a caller gets a whole record or none. Parent names
// are checked last, once all the controls are known.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw Error(FromUtf8("layout line " + std::to_string(line) + ": " + what));
}

// The words of one line; a quoted text is one word, unescaped.
struct Line {
  int number;
  std::vector<std::string> words;
  // Runs in step with words, one entry for each word, so that Reader can use one index for both.
  std::vector<bool> quoted;
};

Line Split(std::string_view text, int number) {
  Line line{number, {}, {}};
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A carriage return counts as a blank, because ParseLayout cuts only at the newline and leaves
    // it on lines that end in CRLF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // An unquoted # ends the line even where a value is meant. A colour such as "#FF0000" must
      // therefore stand in quotes: without them the line keeps only the word colour, and Count(1)
      // fails.
      break;
    } else if (c == '"') {
      std::string word;
      for (++i;; ++i) {
        if (i >= text.size()) Fail(number, "unterminated text");
        if (text[i] == '"') break;
        if (text[i] == '\\') {
          if (++i >= text.size()) Fail(number, "unterminated text");
          switch (text[i]) {
            case 'r':
              word += '\r';
              break;
            case 'n':
              word += '\n';
              break;
            case '"':
              word += '"';
              break;
            case '\\':
              word += '\\';
              break;
            default:
              Fail(number, std::string("unknown escape \\") + text[i]);
          }
        } else {
          word += text[i];
        }
      }
      ++i;
      line.words.push_back(std::move(word));
      line.quoted.push_back(true);
    } else {
      const std::size_t end = text.find_first_of(" \t\r#\"", i);
      line.words.emplace_back(text.substr(i, end == std::string_view::npos ? end : end - i));
      line.quoted.push_back(false);
      i = end == std::string_view::npos ? text.size() : end;
    }
  }
  return line;
}

class Reader {
 public:
  // Holds a reference, so the line must outlive the reader. It must also have at least one word,
  // the key that the error messages quote; ParseLayout skips empty lines before it makes a reader.
  explicit Reader(const Line& line) : line_(line) {}

  void Count(std::size_t values) const {
    // The key is itself a word, so bounds with its 4 values needs 5 words.
    if (line_.words.size() != values + 1) {
      Fail(line_.number, "'" + line_.words[0] + "' takes " + std::to_string(values) + " value" +
                             (values == 1 ? "" : "s"));
    }
  }
  const std::string& Word(std::size_t i) const { return line_.words.at(i); }
  std::u16string Text(std::size_t i) const {
    if (!line_.quoted.at(i)) Fail(line_.number, "'" + line_.words[0] + "' takes a quoted text");
    return FromUtf8(line_.words[i]);
  }
  int Number(std::size_t i) const {
    const std::string& w = Word(i);
    int value = 0;
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The number must fill the whole word and fit an int. "-11" passes; "12px" stops at the p and
    // fails, "+5" fails because from_chars takes no plus sign, and a value too large sets the
    // error.
    if (error != std::errc() || end != w.data() + w.size()) {
      Fail(line_.number, "'" + w + "' is not a number");
    }
    return value;
  }
  template <typename T>
  T Choice(std::size_t i, const std::map<std::string, T>& choices) const {
    auto found = choices.find(Word(i));
    if (found == choices.end()) Fail(line_.number, "'" + Word(i) + "' is not known here");
    return found->second;
  }
  [[noreturn]] void Unknown() const {
    Fail(line_.number, "unknown property '" + line_.words[0] + "'");
  }

 private:
  const Line& line_;
};

Font ReadFont(const Reader& r, std::size_t words) {
  Font font;
  if (words == 2 && r.Word(1) == "status") {
    font.system_status_font = true;
    return font;
  }
  // Count(2) serves here only to throw its usual message: it accepts exactly 3 words, and this
  // line is reached with fewer than 3 or more than 4. The same holds below, where a fourth word
  // other than bold fails.
  if (words < 3 || words > 4) r.Count(2);
  font.name = r.Text(1);
  font.height = r.Number(2);
  if (words == 4) {
    if (r.Word(3) != "bold") r.Count(2);
    font.bold = true;
  }
  return font;
}

void ReadFormProperty(FormLayout& form, const Reader& r, std::size_t words) {
  const std::string& key = r.Word(0);
  if (key == "caption") {
    r.Count(1);
    form.caption = r.Text(1);
  } else if (key == "client") {
    r.Count(2);
    form.client_width = r.Number(1);
    form.client_height = r.Number(2);
  } else if (key == "border") {
    r.Count(1);
    form.border = r.Choice<BorderStyle>(
        1, {{"single", BorderStyle::Single}, {"dialog", BorderStyle::Dialog}});
  } else if (key == "icons") {
    // The line replaces the defaults instead of adding to them. "icons minimize" leaves a form
    // without its system menu, which is on by default, and "icons" alone turns off all three.
    form.system_menu = form.minimize_box = form.maximize_box = false;
    for (std::size_t i = 1; i < words; ++i) {
      const int which = r.Choice<int>(i, {{"system", 0}, {"minimize", 1}, {"maximize", 2}});
      (which == 0 ? form.system_menu : which == 1 ? form.minimize_box : form.maximize_box) = true;
    }
  } else if (key == "position") {
    r.Count(1);
    form.position = r.Choice<FormPosition>(1, {{"screen-center", FormPosition::ScreenCenter},
                                               {"main-form-center", FormPosition::MainFormCenter}});
  } else if (key == "stay-on-top") {
    r.Count(0);
    form.stay_on_top = true;
  } else if (key == "colour") {
    r.Count(1);
    form.colour = r.Word(1);
  } else if (key == "font") {
    form.font = ReadFont(r, words);
  } else if (key == "oncreate") {
    r.Count(1);
    form.on_create = r.Word(1);
  } else {
    r.Unknown();
  }
}

void ReadControlProperty(ControlLayout& control, const Reader& r, std::size_t words) {
  const std::string& key = r.Word(0);
  if (key == "parent") {
    r.Count(1);
    control.parent = r.Word(1);
  } else if (key == "bounds") {
    r.Count(4);
    control.left = r.Number(1);
    control.top = r.Number(2);
    control.width = r.Number(3);
    control.height = r.Number(4);
  } else if (key == "caption") {
    r.Count(1);
    control.caption = r.Text(1);
  } else if (key == "font") {
    control.font = ReadFont(r, words);
  } else if (key == "colour") {
    r.Count(1);
    control.colour = r.Word(1);
  } else if (key == "align") {
    r.Count(1);
    control.align = r.Choice<Align>(1, {{"bottom", Align::Bottom}, {"client", Align::Client}});
  } else if (key == "tab-order") {
    r.Count(1);
    control.tab_order = r.Number(1);
  } else if (key == "cursor") {
    r.Count(1);
    control.cursor = r.Choice<Cursor>(1, {{"hand-point", Cursor::HandPoint}});
  } else if (key == "word-wrap") {
    r.Count(0);
    control.word_wrap = true;
  } else if (key == "auto-size") {
    r.Count(0);
    control.auto_size = true;
  } else if (key == "bevel-outer") {
    r.Count(1);
    control.bevel_outer = r.Choice<Bevel>(
        1, {{"none", Bevel::None}, {"lowered", Bevel::Lowered}, {"raised", Bevel::Raised}});
  } else if (key == "onclick") {
    r.Count(1);
    control.on_click = r.Word(1);
  } else if (key == "ondrawpanel") {
    r.Count(1);
    control.on_draw_panel = r.Word(1);
  } else if (key == "panel") {
    r.Count(2);
    // Each panel line adds one more panel, in the order of the text, whereas a repeated
    // single-valued property overwrites the earlier one.
    control.panels.push_back({r.Choice<PanelStyle>(1, {{"text", PanelStyle::Text},
                                                       {"owner-draw", PanelStyle::OwnerDraw}}),
                              r.Number(2)});
  } else if (key == "range") {
    r.Count(2);
    control.min = r.Number(1);
    control.max = r.Number(2);
  } else if (key == "position") {
    r.Count(1);
    control.position = r.Number(1);
  } else if (key == "picture") {
    r.Count(1);
    control.picture = r.Word(1);
  } else {
    r.Unknown();
  }
}

}  // namespace

// The pointer leads into the controls vector, so adding a control may leave it dangling.
const ControlLayout* FormLayout::Find(std::string_view control) const {
  for (const ControlLayout& c : controls) {
    if (c.name == control) return &c;
  }
  return nullptr;
}

const Font& FormLayout::FontOf(const ControlLayout& control) const {
  // Climbs from the control through its parents by name. Find searches only the controls, so a
  // parent that is the form itself gives null and ends the climb at the form's font. A label
  // without a font on a panel with one gets the panel's.
  for (const ControlLayout* c = &control; c; c = Find(c->parent)) {
    if (c->font) return *c->font;
  }
  return font;
}

FormLayout ParseLayout(std::string_view text) {
  static const std::map<std::string, ControlKind> kinds = [] {
    std::map<std::string, ControlKind> by_name;
    for (const ControlKindRow& row : kControlKinds) by_name.emplace(row.name, row.kind);
    return by_name;
  }();
  FormLayout form;
  bool in_form = false;
  int number = 0;
  std::size_t from = 0;
  // The last line needs no newline: when none is found, from becomes size + 1 and ends the loop.
  // An empty text still makes one pass, over an empty line, and then fails below for want of a
  // form.
  while (from <= text.size()) {
    const std::size_t end = text.find('\n', from);
    const std::string_view raw =
        text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    from = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++number;
    const Line line = Split(raw, number);
    if (line.words.empty()) continue;
    const Reader r(line);
    const std::size_t words = line.words.size();
    if (line.words[0] == "form") {
      if (in_form || !form.name.empty()) Fail(number, "a layout holds one form");
      r.Count(1);
      form.name = r.Word(1);
      in_form = true;
    } else if (line.words[0] == "control") {
      if (form.name.empty()) Fail(number, "a control before the form");
      r.Count(2);
      ControlLayout control;
      control.name = r.Word(1);
      control.kind = r.Choice<ControlKind>(2, kinds);
      if (form.Find(control.name)) Fail(number, "a second control named " + control.name);
      form.controls.push_back(std::move(control));
      // From here on properties belong to the newest control; the form's block cannot be opened
      // again.
      in_form = false;
    } else if (in_form) {
      ReadFormProperty(form, r, words);
    } else if (!form.controls.empty()) {
      ReadControlProperty(form.controls.back(), r, words);
    } else {
      Fail(number, "a property outside any block");
    }
  }
  if (form.name.empty()) throw Error(u"layout: no form");
  // This waits for the end of the text so that a control may name a parent that is defined further
  // down. These errors carry no line number, as the lines are no longer at hand.
  for (const ControlLayout& c : form.controls) {
    if (c.parent != form.name && !form.Find(c.parent)) {
      throw Error(FromUtf8("layout: " + c.name + " has no parent '" + c.parent + "'"));
    }
  }
  return form;
}

}  // namespace pagelift::gui

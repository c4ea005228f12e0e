// The fonts of one form: a GDI font for each distinct font of its layout,
// made on first use and deleted with the form.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "gui/layout.h"
#include "win/handles.h"

namespace pagelift::gui {

class FontCache {
 public:
  HFONT Get(const Font& font);

 private:
  std::map<std::string, GdiObject<HFONT>> fonts_;  // by the font's name, height and weight
};

}  // namespace pagelift::gui

// The fonts of one form: a GDI font for each distinct font of its layout at
// the form's display scale, made on first use and deleted with the cache.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "gui/layout.h"
#include "win/handles.h"

namespace pagelift::gui {

class FontCache {
 public:
  // `font` of the layout at `dpi`.
  HFONT Get(const Font& font, int dpi);

 private:
  std::map<std::string, GdiObject<HFONT>> fonts_;  // by name, height, weight and scale
};

}  // namespace pagelift::gui

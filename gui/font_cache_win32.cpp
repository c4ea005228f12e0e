// The fonts of one form, each made once from its layout font.
#include "gui/font_cache_win32.h"

#include <algorithm>
#include <utility>

#include "gui/dpi.h"
#include "gui/dpi_win32.h"

namespace pagelift::gui {
namespace {

// The scale is part of the key, so one layout font used at 96 and at 144 DPI gets two entries.
std::string Key(const Font& f, int dpi) {
  return std::string(f.name.begin(), f.name.end()) + "/" + std::to_string(f.height) +
         (f.bold ? "b" : "") + (f.system_status_font ? "s" : "") + "@" + std::to_string(dpi);
}

}  // namespace

HFONT FontCache::Get(const Font& design, int dpi) {
  std::string key = Key(design, dpi);
  if (auto known = fonts_.find(key); known != fonts_.end()) return known->second.get();
  // The key was made from the design height, before scaling, so a lookup that hits needs no
  // scaling at all.
  const Font font = ScaledFont(design, dpi);
  LOGFONTW log{};
  if (font.system_status_font) {
    // The system gives this font for the DPI asked, so its height is not scaled here.
    log = NonClientMetrics(dpi).lfStatusFont;
  } else {
    log.lfHeight = font.height;
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = CLEARTYPE_QUALITY;
    std::copy_n(font.name.begin(), std::min<std::size_t>(font.name.size(), LF_FACESIZE - 1),
                log.lfFaceName);
  }
  // The cache keeps ownership; callers must not delete the handle.
  return fonts_.emplace(std::move(key), GdiObject<HFONT>(CreateFontIndirectW(&log)))
      .first->second.get();
}

}  // namespace pagelift::gui

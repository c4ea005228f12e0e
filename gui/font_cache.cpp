// The fonts of one form, each made once from its layout font.
#include "gui/font_cache.h"

#include <algorithm>
#include <utility>

namespace pagelift::gui {
namespace {

// The suffixes keep fonts apart that share a name and height: a bold face at height -11 ends in
// "/-11b", its plain twin in "/-11".
std::string Key(const Font& f) {
  return std::string(f.name.begin(), f.name.end()) + "/" + std::to_string(f.height) +
         (f.bold ? "b" : "") + (f.system_status_font ? "s" : "");
}

}  // namespace

HFONT FontCache::Get(const Font& font) {
  std::string key = Key(font);
  if (auto known = fonts_.find(key); known != fonts_.end()) return known->second.get();
  LOGFONTW log{};
  if (font.system_status_font) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    log = metrics.lfStatusFont;
  } else {
    log.lfHeight = font.height;
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = CLEARTYPE_QUALITY;
    // The copy stops one short of the array, so the zero left by the initialisation still ends a
    // long name.
    std::copy_n(font.name.begin(), std::min<std::size_t>(font.name.size(), LF_FACESIZE - 1),
                log.lfFaceName);
  }
  // The map owns the new font and the caller borrows the handle, which must not be deleted.
  return fonts_.emplace(std::move(key), GdiObject<HFONT>(CreateFontIndirectW(&log)))
      .first->second.get();
}

}  // namespace pagelift::gui

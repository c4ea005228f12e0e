// Design pixels at another display scale.
#include "gui/display_scale.h"

#include <cstdint>

namespace pagelift::gui {

int Scaled(int value, int dpi) {
  if (dpi == kDesignDpi) return value;
  // The product is widened to 64 bits so that a large value cannot overflow.
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = kDesignDpi / 2;
  // Division truncates towards zero, so magnitudes are rounded: 5 at 144 DPI gives (720 + 48) / 96
  // = 8, and -5 gives -8.
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                       : -((-product + half) / kDesignDpi));
}

Font ScaledFont(Font font, int dpi) {
  if (!font.system_status_font) font.height = Scaled(font.height, dpi);
  return font;
}

}  // namespace pagelift::gui

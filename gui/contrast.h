// How far apart two colours are to the eye: the contrast ratio of the Web
// Content Accessibility Guidelines, from each colour's relative luminance.
#pragma once

#include <cstdint>

namespace pagelift::gui {

// The relative luminance of an sRGB colour 0xRRGGBB, from 0 (black) to 1
// (white).
double RelativeLuminance(std::uint32_t rgb);

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), whichever is the lighter.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

}  // namespace pagelift::gui

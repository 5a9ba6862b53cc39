// The banner: the name "Zumbly" as a small logo, shaded lettering with a
// dark rim and a soft glow, a crescent moon and a few sparkles, on black.
#pragma once

#include <string>

#include "res/generator/Colour.h"

namespace resgen {

inline constexpr int kBannerWidth = 131;
inline constexpr int kBannerHeight = 69;

// fontPath: the TrueType face the lettering is set in. Throws when it cannot be read.
Picture PaintBanner(const std::string& fontPath);

}  // namespace resgen

// The burst star: a small bright sparkle that turns through one sweep.
#pragma once

#include "res/generator/Colour.h"

namespace resgen {

inline constexpr int kBurstWidth = 21;
inline constexpr int kBurstHeight = 20;

// turn: 0..1 through the sweep.
Picture PaintBurstStar(float turn);

}  // namespace resgen

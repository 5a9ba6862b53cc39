// The night-sky tile: a sparse field of faint stars on black, periodic in
// 200 pixels; the tile is 212 x 201, its extra columns and row repeating the
// first ones so that any 200-pixel repetition of it is seamless.
#pragma once

#include "res/generator/Colour.h"
#include "res/generator/Quantiser.h"

namespace resgen {

inline constexpr int kSkyWidth = 212;
inline constexpr int kSkyHeight = 201;
inline constexpr int kSkyPeriod = 200;

struct NightSky {
  ColourTable table;  // 10 entries, black first
  IndexedPicture picture;
};

NightSky PaintNightSky();

}  // namespace resgen

// How much larger than the platform's pixels the desktop shows them.
#pragma once

// The largest whole-number scale at which a 1024 x 768 scene still fits a
// physical screen of width x height; at least 1.
constexpr int DisplayScale(int width, int height) {
  int scale = 1;
  while (1024 * (scale + 1) <= width && 768 * (scale + 1) <= height) ++scale;
  return scale;
}

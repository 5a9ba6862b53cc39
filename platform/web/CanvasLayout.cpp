/*
 * Turns a viewport into a whole pixel scale, a screen size and the canvas's CSS size.
 */
#include "platform/web/CanvasLayout.h"

#include <algorithm>
#include <cmath>

CanvasLayout LayoutForViewport(double cssWidth, double cssHeight, double dpr) {
  if (!(dpr > 0)) dpr = 1;  // also catches NaN
  CanvasLayout l;
  l.scale = std::max(1, static_cast<int>(std::floor(dpr + 1e-6)));
  const double deviceWidth = std::max(0.0, cssWidth) * dpr;
  const double deviceHeight = std::max(0.0, cssHeight) * dpr;
  l.screenWidth = std::max(1, static_cast<int>(std::floor(deviceWidth / l.scale + 1e-6)));
  l.screenHeight = std::max(1, static_cast<int>(std::floor(deviceHeight / l.scale + 1e-6)));
  // At dpr 2.5, 801 CSS pixels give scale 2, 1001 screen pixels and 800.8 CSS pixels.
  l.cssWidth = l.screenWidth * l.scale / dpr;
  l.cssHeight = l.screenHeight * l.scale / dpr;
  return l;
}

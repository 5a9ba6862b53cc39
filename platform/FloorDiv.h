// Integer division rounded toward minus infinity, for coordinates that may lie left of or
// above an origin: C++'s own division rounds toward zero.
#pragma once

inline int FloorDiv(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

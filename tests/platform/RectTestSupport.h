// Rectangles in tests: made from ints, shown as text, and put in one order to compare lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/WinTypes.h"

namespace rect_test {

inline RECT Rect(int l, int t, int r, int b) {
  return RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
              static_cast<std::int16_t>(b)};
}

inline std::string Show(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects)
    s += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
  return s;
}

// By top, then left: lists that hold the same rectangles in any order come out alike.
inline std::vector<RECT> Sorted(std::vector<RECT> rects) {
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
  });
  return rects;
}

}  // namespace rect_test

#include "platform/CoalesceRects.h"

#include <algorithm>
#include <cstdint>

namespace {

long long Area(const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

RECT Bounds(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void CoalesceRects(std::vector<RECT>& rects) {
  std::erase_if(rects, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
  if (rects.size() > kCoalesceLimit) return;
  // Two rectangles with a gap between them never qualify: their box holds the gap's strip as
  // well as both of them. Sorted by left edge, each one is tried only against those that start
  // no further right than it ends; a join keeps the left edge, so the order holds.
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size() && rects[j].left <= rects[i].right;) {
        const RECT& a = rects[i];
        const RECT& b = rects[j];
        if (b.top > a.bottom || a.top > b.bottom) {
          ++j;
          continue;
        }
        const RECT box = Bounds(a, b);
        if (Area(box) <= Area(a) + Area(b)) {
          rects[i] = box;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        } else {
          ++j;
        }
      }
    }
  }
}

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
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size();) {
        const RECT box = Bounds(rects[i], rects[j]);
        if (Area(box) <= Area(rects[i]) + Area(rects[j])) {
          rects[i] = box;
          rects[j] = rects.back();
          rects.pop_back();
          joined = true;
        } else {
          ++j;
        }
      }
    }
  }
}

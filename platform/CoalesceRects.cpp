#include "platform/CoalesceRects.h"

#include <algorithm>
#include <cstdint>

namespace {

long long Area(const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

RECT Bounds(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

static_assert(kCoalesceBandRows == 32);
int BandOf(const RECT& r) { return r.top >> 5; }  // rows above the top land in bands of their own

// Joins within [first, last), which is sorted by left edge; returns the end of what is left.
RECT* JoinSorted(RECT* first, RECT* last) {
  // Two rectangles with a gap between them never qualify: their box holds the gap's strip as
  // well as both of them. Sorted by left edge, each one is tried only against those that start
  // no further right than it ends; a join keeps the left edge, so the order holds.
  for (bool joined = true; joined;) {
    joined = false;
    for (RECT* i = first; i < last; ++i) {
      for (RECT* j = i + 1; j < last && j->left <= i->right;) {
        if (j->top > i->bottom || i->top > j->bottom) {
          ++j;
          continue;
        }
        const RECT box = Bounds(*i, *j);
        if (Area(box) <= Area(*i) + Area(*j)) {
          *i = box;
          last = std::move(j + 1, last, j);
          joined = true;
        } else {
          ++j;
        }
      }
    }
  }
  return last;
}

}  // namespace

void CoalesceRects(std::vector<RECT>& rects, CoalesceScratch& scratch) {
  std::erase_if(rects, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
  if (rects.empty()) return;
  RECT* const begin = rects.data();
  RECT* const end = begin + rects.size();
  if (rects.size() <= kCoalesceLimit) {
    std::sort(begin, end, [](const RECT& a, const RECT& b) { return a.left < b.left; });
    rects.resize(static_cast<std::size_t>(JoinSorted(begin, end) - begin));
    return;
  }
  // Band by band, each band swept once from the left, joining each rectangle into the one
  // before while that costs nothing: trying every pair of a band measured more than the
  // conversion it saved. The bands are sorted out by counting, into a copy, and sorted back.
  int firstBand = BandOf(*begin), lastBand = firstBand;
  for (const RECT* r = begin; r < end; ++r) {
    firstBand = std::min(firstBand, BandOf(*r));
    lastBand = std::max(lastBand, BandOf(*r));
  }
  std::vector<std::uint32_t>& starts = scratch.bandStarts;
  std::vector<RECT>& copy = scratch.copy;
  starts.assign(static_cast<std::size_t>(lastBand - firstBand) + 2, 0);
  copy.assign(begin, end);
  for (const RECT& r : copy) ++starts[static_cast<std::size_t>(BandOf(r) - firstBand) + 1];
  for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  for (const RECT& r : copy) begin[starts[static_cast<std::size_t>(BandOf(r) - firstBand)]++] = r;
  RECT* kept = begin;
  for (RECT* first = begin; first < end;) {
    RECT* last = first;
    const int band = BandOf(*first);
    while (last < end && BandOf(*last) == band) ++last;
    std::sort(first, last, [](const RECT& a, const RECT& b) { return a.left < b.left; });
    RECT current = *first;
    for (const RECT* r = first + 1; r < last; ++r) {
      const bool touching = r->left <= current.right && r->top <= current.bottom && current.top <= r->bottom;
      const RECT box = Bounds(current, *r);
      if (touching && Area(box) <= Area(current) + Area(*r)) {
        current = box;
      } else {
        *kept++ = current;
        current = *r;
      }
    }
    *kept++ = current;
    first = last;
  }
  rects.resize(static_cast<std::size_t>(kept - begin));
}

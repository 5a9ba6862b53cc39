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

// Moves [from, end) to `to` in the order of key(r), a number below `buckets`, keeping the order
// of rectangles with the same key.
template <typename Key>
void CountingPass(const RECT* from, const RECT* end, RECT* to, std::size_t buckets, std::vector<std::uint32_t>& starts,
                  Key key) {
  starts.assign(buckets + 1, 0);
  for (const RECT* r = from; r < end; ++r) ++starts[key(*r) + 1];
  for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
  for (const RECT* r = from; r < end; ++r) to[starts[key(*r)]++] = *r;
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
  // conversion it saved. Sorted into bands, and by left edge within each, by three stable
  // counting passes (the left edge's low byte, its high byte, the band) between the list and a
  // copy: comparison sorts of the bands spent most of their time on branches they mispredicted.
  int firstBand = BandOf(*begin), lastBand = firstBand;
  for (const RECT* r = begin; r < end; ++r) {
    firstBand = std::min(firstBand, BandOf(*r));
    lastBand = std::max(lastBand, BandOf(*r));
  }
  std::vector<std::uint32_t>& starts = scratch.bucketStarts;
  std::vector<RECT>& copy = scratch.copy;
  copy.resize(rects.size());
  // The left edge as an unsigned number in the same order.
  const auto edge = [](const RECT& r) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(r.left) ^ 0x8000u);
  };
  CountingPass(begin, end, copy.data(), 256, starts, [&](const RECT& r) { return edge(r) & 0xFF; });
  CountingPass(copy.data(), copy.data() + copy.size(), begin, 256, starts,
               [&](const RECT& r) { return edge(r) >> 8; });
  CountingPass(begin, end, copy.data(), static_cast<std::size_t>(lastBand - firstBand) + 1, starts,
               [&](const RECT& r) { return static_cast<std::uint32_t>(BandOf(r) - firstBand); });
  RECT* kept = begin;
  const RECT* const sortedEnd = copy.data() + copy.size();
  for (const RECT* first = copy.data(); first < sortedEnd;) {
    const RECT* last = first;
    const int band = BandOf(*first);
    while (last < sortedEnd && BandOf(*last) == band) ++last;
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

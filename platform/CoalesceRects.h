// Joining dirty rectangles whose bounding box holds no more pixels than the two of them:
// overlapping neighbours become one rectangle, so whoever converts or pushes them touches
// fewer pixels, in fewer pieces, than the rectangles as marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

// Up to this many rectangles every pair is tried; above it, the pairwise search would cost more
// than it saves, and only rectangles whose tops lie in the same band of kCoalesceBandRows rows
// are tried against one another.
inline constexpr std::size_t kCoalesceLimit = 128;
inline constexpr int kCoalesceBandRows = 32;

// What the banded form sorts through; kept by a caller that coalesces every frame, so that
// once it has grown to a frame's worth coalescing allocates nothing.
struct CoalesceScratch {
  std::vector<std::uint32_t> bucketStarts;
  std::vector<RECT> copy;
};

// Replaces pairs of rectangles by their bounding box while that box's area is at most the sum of
// theirs, until no pair qualifies. Every pixel covered before is covered after, and the total area
// never grows. Empty rectangles are dropped. Works in place.
void CoalesceRects(std::vector<RECT>& rects, CoalesceScratch& scratch);
// The same with scratch of its own: allocates above kCoalesceLimit rectangles.
inline void CoalesceRects(std::vector<RECT>& rects) {
  CoalesceScratch scratch;
  CoalesceRects(rects, scratch);
}

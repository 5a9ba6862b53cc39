// Joining dirty rectangles whose bounding box holds no more pixels than the two of them:
// overlapping neighbours become one rectangle, so whoever converts or pushes them touches
// fewer pixels, in fewer pieces, than the rectangles as marked.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/WinTypes.h"

// Up to this many rectangles every pair is tried; above it, the pairwise search would cost more
// than it saves, and only rectangles whose tops lie in the same band of kCoalesceBandRows rows
// are tried against one another.
inline constexpr std::size_t kCoalesceLimit = 128;
inline constexpr int kCoalesceBandRows = 32;

// Replaces pairs of rectangles by their bounding box while that box's area is at most the sum of
// theirs, until no pair qualifies. Every pixel covered before is covered after, and the total area
// never grows. Empty rectangles are dropped. Works in place; above the limit it sorts through a
// scratch copy of its own (one per thread), so it allocates nothing once that has grown to a
// frame's worth.
void CoalesceRects(std::vector<RECT>& rects);

// Joining dirty rectangles whose bounding box holds no more pixels than the two of them:
// overlapping neighbours become one rectangle, so whoever converts or pushes them touches
// fewer pixels, in fewer pieces, than the rectangles as marked.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/WinTypes.h"

// Above this many rectangles the pairwise search costs more than it saves; they are left as they are.
inline constexpr std::size_t kCoalesceLimit = 256;

// Replaces pairs of rectangles by their bounding box while that box's area is at most the sum of
// theirs, until no pair qualifies. Every pixel covered before is covered after, and the total area
// never grows. Empty rectangles are dropped. Works in place and allocates nothing.
void CoalesceRects(std::vector<RECT>& rects);

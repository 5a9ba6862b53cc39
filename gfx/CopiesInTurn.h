// Rectangles of rows copied one after another as one stream: while the last rows of one are
// copied, the first rows of the next are asked for. Erasing a frame's sprites is over a
// hundred short, narrow copies; copied one by one, each waits on memory at its start for the
// rows its own loop had no chance to ask for ahead. The copies must not overlap each other's
// sources and destinations in a way whose order matters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/WinTypes.h"

struct RowsCopy {
  BYTE* dst;
  std::ptrdiff_t dstStep;
  const BYTE* src;
  std::ptrdiff_t srcStep;
  std::int32_t width;
  std::int32_t height;
};

// Each copy's bytes as RowLoops::opaque copies them (an opaque copy, row by row), in turn.
void CopyInTurn(std::span<const RowsCopy> copies);

#include "gfx/CopiesInTurn.h"

#include "platform/Prefetch.h"
#include "platform/RowCopy.h"

namespace {

// Further ahead than a single copy's loop asks: the rows asked for no longer wait at each
// copy's start, and the erases' narrow rows hold few lines each. In the bench's cold
// presented step on an AMD EPYC (Zen 5), composing took 86 and 92 us with the erases copied
// one by one, 83 to 84 asking 8 rows ahead in turn, 79 to 81 asking 24 or 32.
constexpr int kRowsAhead = 24;

// Asks for one row's lines: three hints for a narrow row, every line of a wider one.
inline void AskRow(const BYTE* row, std::size_t bytes) {
  if (bytes <= prefetch::kNarrowRow) {
    prefetch::NarrowRow(row, bytes);
  } else {
    prefetch::Span(row, bytes);
  }
}

// The row that is asked for next, kRowsAhead rows on from the one being copied, counted over
// all the copies as if their rows were one list.
struct Ahead {
  std::span<const RowsCopy> copies;
  std::size_t copy = 0;
  std::int32_t row = 0;

  void AskNext() {
    while (copy < copies.size() && row >= copies[copy].height) {
      ++copy;
      row = 0;
    }
    if (copy == copies.size()) return;
    const RowsCopy& c = copies[copy];
    // Rows of a long copy start streams the hardware prefetcher follows; asking for them too
    // only adds work, so they are passed over, as OpaqueMemcpy does.
    if (c.width > 0 && c.width < static_cast<std::int32_t>(rowcopy::kLongRow)) {
      const auto bytes = static_cast<std::size_t>(c.width);
      AskRow(c.src + row * c.srcStep, bytes);
      AskRow(c.dst + row * c.dstStep, bytes);
    }
    ++row;
  }
};

}  // namespace

void CopyInTurn(std::span<const RowsCopy> copies) {
  Ahead ahead{copies};
  for (int r = 0; r <= kRowsAhead; ++r) ahead.AskNext();
  for (const RowsCopy& c : copies) {
    if (c.width <= 0) {
      for (std::int32_t y = 0; y < c.height; ++y) ahead.AskNext();
      continue;
    }
    const auto n = static_cast<std::size_t>(c.width);
    for (std::int32_t y = 0; y < c.height; ++y) {
      ahead.AskNext();
      rowcopy::Copy(c.dst + y * c.dstStep, c.src + y * c.srcStep, n);
    }
  }
}

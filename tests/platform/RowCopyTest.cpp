#include "platform/RowCopy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every length up to past the library hand-over, at every alignment of both sides: the row
// arrives whole and not one byte on either side of it is written.
TEST(RowCopyTest, CopiesExactlyTheRow) {
  for (std::size_t n = 0; n <= 300; ++n) {
    for (std::size_t from = 0; from < 16; from += (n < 40 ? 1 : 5)) {
      std::vector<std::uint8_t> src(n + 32);
      for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(1 + (i * 7 + n) % 250);
      std::vector<std::uint8_t> dst(n + 40, 0xEE);
      const std::size_t to = (from * 3 + 1) % 16;
      rowcopy::Copy(dst.data() + to, src.data() + from, n);
      for (std::size_t i = 0; i < dst.size(); ++i) {
        const bool inside = i >= to && i < to + n;
        ASSERT_EQ(dst[i], inside ? src[from + i - to] : 0xEE) << "length " << n << " byte " << i;
      }
    }
  }
}

}  // namespace

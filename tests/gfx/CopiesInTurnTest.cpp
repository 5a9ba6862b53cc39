#include "gfx/CopiesInTurn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Copies of every width class the copy treats apart (the short moves, the narrow rows asked
// for by three hints, wider ones asked for line by line, long ones left to the library), one
// list of them at a time, each from its own block of a source to its own block of a
// destination whose rows lie a different pitch apart. Each must come out as a row-by-row
// memcpy, and nothing around them may change.
TEST(CopyInTurnTest, EveryCopyIsMadeAsRowByRowAndNothingElseIsWritten) {
  const std::int32_t widths[] = {0, 1, 2, 3, 7, 8, 15, 16, 17, 31, 64, 127, 128, 129, 200, 255, 256, 300};
  const std::int32_t heights[] = {0, 1, 2, 3, 9, 30};
  constexpr std::ptrdiff_t kSrcPitch = 320, kDstPitch = 352;
  constexpr std::size_t kBlockRows = 32;
  std::mt19937 random(5);
  for (int list = 0; list < 8; ++list) {
    // Up to 12 copies, each in a block of rows of its own on both sides.
    const int count = 1 + static_cast<int>(random() % 12);
    std::vector<BYTE> src(kBlockRows * 12 * kSrcPitch), dst(kBlockRows * 12 * kDstPitch);
    for (BYTE& b : src) b = static_cast<BYTE>(random());
    for (BYTE& b : dst) b = static_cast<BYTE>(random());
    std::vector<BYTE> want = dst;
    std::vector<RowsCopy> copies;
    for (int i = 0; i < count; ++i) {
      const std::int32_t w = widths[random() % std::size(widths)];
      const std::int32_t h = heights[random() % std::size(heights)];
      const auto srcLeft = static_cast<std::ptrdiff_t>(random() % (kSrcPitch - w + 1));
      const auto dstLeft = static_cast<std::ptrdiff_t>(random() % (kDstPitch - w + 1));
      BYTE* d = dst.data() + i * kBlockRows * kDstPitch + dstLeft;
      const BYTE* s = src.data() + i * kBlockRows * kSrcPitch + srcLeft;
      copies.push_back(RowsCopy{d, kDstPitch, s, kSrcPitch, w, h});
      for (std::int32_t y = 0; y < h; ++y)
        std::memcpy(want.data() + (d - dst.data()) + y * kDstPitch, s + y * kSrcPitch, static_cast<std::size_t>(w));
    }
    CopyInTurn(copies);
    ASSERT_EQ(dst, want) << "list " << list << " of " << count << " copies";
  }
}

TEST(CopyInTurnTest, AnEmptyListCopiesNothing) {
  CopyInTurn({});
  std::vector<BYTE> src(64, 1), dst(64, 2);
  const RowsCopy none[] = {{dst.data(), 8, src.data(), 8, 0, 8}, {dst.data(), 8, src.data(), 8, 8, 0}};
  CopyInTurn(none);
  EXPECT_EQ(dst, std::vector<BYTE>(64, 2));
}

}  // namespace

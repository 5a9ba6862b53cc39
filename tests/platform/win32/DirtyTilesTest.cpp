/*
 * Checks that DirtyTiles turns a list of changed rectangles into disjoint ones made of whole
 * tiles, cut at the screen's edge. A randomised test compares the output with a brute-force count
 * per pixel, reusing one object and one output vector from round to round; the smaller tests pin
 * results for an overlap, for rounding and for input that shows nothing.
 */
#include "platform/win32/DirtyTiles.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

RECT R(int l, int t, int r, int b) {
  return RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
              static_cast<std::int16_t>(b)};
}

// Adds up the rectangles one by one, so a pixel covered by two of them counts twice and shows in
// the total.
int Area(const std::vector<RECT>& rects) {
  int area = 0;
  for (const RECT& r : rects) area += (r.right - r.left) * (r.bottom - r.top);
  return area;
}

std::vector<RECT> Cover(const std::vector<RECT>& in, int width, int height) {
  DirtyTiles tiles;
  std::vector<RECT> out;
  tiles.Cover(in, width, height, out);
  return out;
}

TEST(DirtyTiles, CoversEveryChangedPixelOnceAndNothingBeyondTheTilesTouched) {
  constexpr int kWidth = 317, kHeight = 203;  // not whole tiles: the last column and row are cut
  constexpr int kTile = DirtyTiles::kTile;
  std::mt19937 random(12345);
  DirtyTiles tiles;  // one object over every round: what it keeps between frames must not leak into the next
  std::vector<RECT> out;
  for (int round = 0; round < 300; ++round) {
    std::vector<RECT> in;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i) {
      // Corners start up to 20 pixels before the screen or 5 past its far edge and sizes run from
      // 0 to 90, so empty, cut and wholly outside rectangles can all turn up.
      const int l = std::uniform_int_distribution<int>(-20, kWidth + 5)(random);
      const int t = std::uniform_int_distribution<int>(-20, kHeight + 5)(random);
      in.push_back(R(l, t, l + std::uniform_int_distribution<int>(0, 90)(random),
                     t + std::uniform_int_distribution<int>(0, 90)(random)));
    }
    tiles.Cover(in, kWidth, kHeight, out);

    std::vector<int> covered(kWidth * kHeight, 0);
    for (const RECT& r : out) {
      // Must hold before the counting below, which would otherwise write outside the vector.
      ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kWidth && r.bottom <= kHeight && r.left < r.right &&
                  r.top < r.bottom)
          << "round " << round;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ++covered[y * kWidth + x];
    }
    std::vector<bool> touched(kWidth * kHeight, false);
    for (const RECT& r : in)
      for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, kHeight); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, kWidth); ++x) {
          ASSERT_EQ(covered[y * kWidth + x], 1) << "round " << round << " pixel " << x << "," << y;
          touched[(y / kTile * kTile) * kWidth + x / kTile * kTile] = true;  // the tile's first pixel stands for it
        }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The changed pixels were checked above; this also finds double cover in the rest of a
        // tile.
        ASSERT_LE(covered[y * kWidth + x], 1) << "round " << round << " pixel " << x << "," << y << " twice";
        if (covered[y * kWidth + x]) {
          ASSERT_TRUE(touched[(y / kTile * kTile) * kWidth + x / kTile * kTile])
              << "round " << round << " pixel " << x << "," << y << " in a tile nothing touched";
        }
      }
  }
}

TEST(DirtyTiles, CountsAnOverlapOnce) {
  const auto out = Cover({R(0, 0, 64, 64), R(32, 32, 96, 96)}, 640, 480);
  // Two squares of 4096 pixels share 32 x 32 = 1024, which leaves 7168; their corners lie on tile
  // boundaries, so rounding adds nothing.
  EXPECT_EQ(Area(out), 64 * 64 * 2 - 32 * 32);
}

TEST(DirtyTiles, KeepsOneRectangleForOneRectangleGrownToWholeTilesAndCutAtTheEdge) {
  // The numbers follow from 8-pixel tiles: 3 to 13 grows to 0 to 16, and 5 to 100 grows to 0 to
  // 104.
  EXPECT_EQ(Cover({R(3, 5, 13, 100)}, 640, 480), (std::vector<RECT>{R(0, 0, 16, 104)}));
  // The left side rounds down from 630 to 624, but the right side stops at the width 635, not at
  // the tile's end 640.
  EXPECT_EQ(Cover({R(630, 470, 700, 500)}, 635, 475), (std::vector<RECT>{R(624, 464, 635, 475)}));
}

TEST(DirtyTiles, GivesNothingForNothingOnTheScreen) {
  EXPECT_TRUE(Cover({}, 640, 480).empty());
  // One lies above and left of the screen, one starts past its right edge, and one has no width.
  EXPECT_TRUE(Cover({R(-50, -50, -1, -1), R(700, 10, 800, 20), R(10, 10, 10, 40)}, 640, 480).empty());
}

}  // namespace

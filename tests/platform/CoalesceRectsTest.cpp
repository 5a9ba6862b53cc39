#include "platform/CoalesceRects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/RectTestSupport.h"

namespace {

using rect_test::Rect;
using rect_test::Show;
using rect_test::Sorted;

long long TotalArea(const std::vector<RECT>& rects) {
  long long sum = 0;
  for (const RECT& r : rects) sum += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
  return sum;
}

bool Covered(const std::vector<RECT>& rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(),
                     [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

struct Case {
  const char* what;
  std::vector<RECT> in;
  std::vector<RECT> out;
};

TEST(CoalesceRectsTest, KnownLayouts) {
  const Case cases[] = {
      {"nothing", {}, {}},
      {"empty ones dropped", {Rect(4, 4, 4, 9), Rect(1, 1, 3, 3), Rect(5, 6, 8, 6)}, {Rect(1, 1, 3, 3)}},
      {"the same twice", {Rect(2, 3, 7, 9), Rect(2, 3, 7, 9)}, {Rect(2, 3, 7, 9)}},
      {"one inside another", {Rect(0, 0, 10, 10), Rect(2, 2, 5, 5)}, {Rect(0, 0, 10, 10)}},
      // A sprite's old and new places, moved by a few pixels: one box.
      {"old and new place", {Rect(10, 10, 99, 169), Rect(13, 7, 102, 166)}, {Rect(10, 7, 102, 169)}},
      {"side by side", {Rect(0, 0, 4, 6), Rect(4, 0, 9, 6)}, {Rect(0, 0, 9, 6)}},
      // The box would hold far more than the two: they stay apart.
      {"far apart", {Rect(0, 0, 4, 4), Rect(100, 100, 104, 104)}, {Rect(0, 0, 4, 4), Rect(100, 100, 104, 104)}},
      {"crossing bars", {Rect(0, 4, 20, 6), Rect(9, 0, 11, 20)}, {Rect(0, 4, 20, 6), Rect(9, 0, 11, 20)}},
      // Joining the first two makes a box that then takes in the third.
      {"a chain", {Rect(0, 0, 10, 10), Rect(1, 1, 11, 11), Rect(2, 2, 12, 12)}, {Rect(0, 0, 12, 12)}},
  };
  for (const Case& c : cases) {
    std::vector<RECT> rects = c.in;
    CoalesceRects(rects);
    EXPECT_EQ(Show(Sorted(rects)), Show(Sorted(c.out))) << c.what;
  }
}

TEST(CoalesceRectsTest, RandomFramesKeepEveryPixelAndNeverGrow) {
  std::mt19937 random(21);
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<RECT> in;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(random() % 120), y = static_cast<int>(random() % 90);
      const int w = 1 + static_cast<int>(random() % 30), h = 1 + static_cast<int>(random() % 30);
      in.push_back(Rect(x, y, x + w, y + h));
      // Often the same sprite a few pixels on, as a frame marks it.
      if (random() % 2) in.push_back(Rect(x + 3, y - 2, x + w + 3, y + h - 2));
    }
    std::vector<RECT> out = in;
    CoalesceRects(out);
    EXPECT_LE(out.size(), in.size());
    EXPECT_LE(TotalArea(out), TotalArea(in)) << "frame " << frame;
    // Nothing is left that could still be joined.
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        const RECT box = Rect(std::min(out[i].left, out[j].left), std::min(out[i].top, out[j].top),
                              std::max(out[i].right, out[j].right), std::max(out[i].bottom, out[j].bottom));
        EXPECT_GT(TotalArea({box}), TotalArea({out[i], out[j]})) << "frame " << frame << ": " << Show({out[i], out[j]});
      }
    for (int y = -5; y < 125; ++y) {
      for (int x = 0; x < 155; ++x) {
        if (Covered(in, x, y)) {
          ASSERT_TRUE(Covered(out, x, y)) << "pixel " << x << "," << y << " frame " << frame;
        }
      }
    }
  }
}

// Above the pairwise limit, as a frame of sprites told in bands of rows marks them: every
// pixel stays covered, the area never grows, and rectangles overlapping within a band join.
TEST(CoalesceRectsTest, ManyRectanglesJoinWithinBandsOfRows) {
  std::mt19937 random(5);
  for (int frame = 0; frame < 10; ++frame) {
    std::vector<RECT> in;
    while (in.size() <= kCoalesceLimit * 2) {
      // A sprite 90 x 160 drawn at two places a few pixels apart, told band by band.
      // Left edges from below zero to past 255, so that both bytes of the edge order them.
      const int x = static_cast<int>(random() % 600) - 200, y = static_cast<int>(random() % 200) - 20;
      const int dx = static_cast<int>(random() % 7) - 3, dy = static_cast<int>(random() % 7) - 3;
      for (int top = y - y % kCoalesceBandRows; top < y + 160; top += kCoalesceBandRows) {
        const int t = std::max(top, y), b = std::min(top + kCoalesceBandRows, y + 160);
        in.push_back(Rect(x + 10, t, x + 80, b));
        in.push_back(Rect(x + 10 + dx, std::max(t, y + dy), x + 80 + dx, b));
      }
    }
    std::vector<RECT> out = in;
    CoalesceRects(out);
    EXPECT_LT(out.size(), in.size() * 3 / 4) << "frame " << frame;
    EXPECT_LE(TotalArea(out), TotalArea(in)) << "frame " << frame;
    for (int y = -30; y < 400; ++y) {
      for (int x = -200; x < 500; ++x) {
        if (Covered(in, x, y)) {
          ASSERT_TRUE(Covered(out, x, y)) << "pixel " << x << "," << y << " frame " << frame;
        }
      }
    }
  }
  // Chains of overlapping rectangles, one chain to a band, given in no order: each band's chain
  // joins into one rectangle only when its links are met from the left, across edges below zero
  // and past 255.
  std::vector<RECT> chains;
  constexpr int kBands = 12, kLinks = 12;
  for (int band = 0; band < kBands; ++band)
    for (int link = 0; link < kLinks; ++link)
      chains.push_back(
          Rect(-300 + 90 * link, band * kCoalesceBandRows, -200 + 90 * link, band * kCoalesceBandRows + 20));
  static_assert(kBands * kLinks > kCoalesceLimit);
  std::shuffle(chains.begin(), chains.end(), random);
  CoalesceRects(chains);
  std::vector<RECT> joined;
  for (int band = 0; band < kBands; ++band)
    joined.push_back(Rect(-300, band * kCoalesceBandRows, -200 + 90 * (kLinks - 1), band * kCoalesceBandRows + 20));
  EXPECT_EQ(Show(Sorted(chains)), Show(Sorted(joined)));

  std::vector<RECT> same(kCoalesceLimit + 1, Rect(0, 0, 8, 8));
  CoalesceRects(same);
  EXPECT_EQ(Show(same), Show({Rect(0, 0, 8, 8)}));
}

}  // namespace

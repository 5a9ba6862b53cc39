#include "platform/DisjointCover.h"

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

// How many times each pixel of a window onto the plane is covered.
struct Coverage {
  int left, top, width, height;
  std::vector<int> counts;
  Coverage(int l, int t, int w, int h) : left(l), top(t), width(w), height(h), counts(static_cast<std::size_t>(w) * h) {}
  // False when a rectangle reaches outside the window, which would leave pixels unchecked.
  bool Add(const std::vector<RECT>& rects) {
    for (const RECT& r : rects) {
      if (r.left < left || r.top < top || r.right > left + width || r.bottom > top + height) return false;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ++counts[static_cast<std::size_t>(y - top) * width + (x - left)];
    }
    return true;
  }
};

std::size_t NonEmpty(const std::vector<RECT>& rects) {
  return static_cast<std::size_t>(
      std::count_if(rects.begin(), rects.end(), [](const RECT& r) { return r.left < r.right && r.top < r.bottom; }));
}

// The output covers every pixel the input covered, exactly once, and no other; every output
// rectangle is non-empty and, unless it was the only one, at most one band tall.
void ExpectExactCover(const std::vector<RECT>& in, const std::vector<RECT>& out, const Coverage& window,
                      const std::string& what) {
  Coverage before = window, after = window;
  ASSERT_TRUE(before.Add(in)) << what << ": the input leaves the window";
  ASSERT_TRUE(after.Add(out)) << what << ": the output leaves the window " << Show(out);
  for (const RECT& r : out) {
    ASSERT_LT(r.left, r.right) << what << " " << Show({r});
    ASSERT_LT(r.top, r.bottom) << what << " " << Show({r});
    if (NonEmpty(in) > 1) {
      ASSERT_LE(r.bottom - r.top, kDisjointBandRows) << what << " " << Show({r});
    }
  }
  for (std::size_t i = 0; i < before.counts.size(); ++i) {
    const int x = window.left + static_cast<int>(i % window.width), y = window.top + static_cast<int>(i / window.width);
    ASSERT_EQ(after.counts[i], before.counts[i] ? 1 : 0) << what << ": pixel " << x << "," << y;
  }
}

struct Case {
  const char* what;
  std::vector<RECT> in;
  std::vector<RECT> out;
};

TEST(DisjointCoverTest, KnownLayouts) {
  const Case cases[] = {
      {"nothing", {}, {}},
      {"empty ones dropped", {Rect(4, 4, 4, 9), Rect(1, 1, 3, 3), Rect(5, 6, 8, 6)}, {Rect(1, 1, 3, 3)}},
      {"a lone one, tall", {Rect(3, 2, 9, 90)}, {Rect(3, 2, 9, 90)}},
      {"two tall ones, cut into bands", {Rect(0, 0, 4, 40), Rect(10, 0, 14, 40)},
       {Rect(0, 0, 4, 32), Rect(10, 0, 14, 32), Rect(0, 32, 4, 40), Rect(10, 32, 14, 40)}},
      {"the same twice", {Rect(2, 3, 7, 9), Rect(2, 3, 7, 9)}, {Rect(2, 3, 7, 9)}},
      {"one inside another", {Rect(0, 0, 10, 10), Rect(2, 2, 5, 5)}, {Rect(0, 0, 10, 10)}},
      {"the same rows, overlapping", {Rect(0, 0, 10, 8), Rect(6, 0, 20, 8)}, {Rect(0, 0, 20, 8)}},
      // Two parts in one band, the second lower and further right: cut where the rows covered
      // change, from left to right.
      {"staggered", {Rect(0, 0, 10, 8), Rect(5, 4, 20, 8)}, {Rect(0, 0, 10, 8), Rect(10, 4, 20, 8)}},
      {"crossing bars", {Rect(0, 4, 20, 6), Rect(9, 0, 11, 20)},
       {Rect(0, 4, 9, 6), Rect(9, 0, 11, 20), Rect(11, 4, 20, 6)}},
      {"side by side, untouched", {Rect(0, 0, 4, 6), Rect(4, 0, 9, 6)}, {Rect(0, 0, 4, 6), Rect(4, 0, 9, 6)}},
      // Most tops at row 31 of a band: the bands are laid there, and no part is cut.
      {"bands at another phase", {Rect(0, 31, 5, 63), Rect(2, 31, 8, 40), Rect(20, 63, 30, 70)},
       {Rect(0, 31, 5, 63), Rect(5, 31, 8, 40), Rect(20, 63, 30, 70)}},
  };
  for (const Case& c : cases) {
    std::vector<RECT> rects = c.in;
    CoverDisjointly(rects);
    ExpectExactCover(c.in, rects, Coverage(-5, -5, 60, 100), c.what);
    EXPECT_EQ(Show(Sorted(rects)), Show(Sorted(c.out))) << c.what;
  }
}

// Frames of sprites as the saver marks them (each one's old and new place, band by band, at a
// phase of their own), and rectangles of any size and place, some of them tall, some far off
// to the left or right so that the columns cannot be counted one bucket each.
TEST(DisjointCoverTest, RandomFramesAreCoveredExactlyOnce) {
  std::mt19937 random(17);
  for (int frame = 0; frame < 60; ++frame) {
    std::vector<RECT> in;
    const int phase = static_cast<int>(random() % 32);
    const int sprites = static_cast<int>(random() % 40);
    for (int i = 0; i < sprites; ++i) {
      const int x = static_cast<int>(random() % 300) - 40, y = static_cast<int>(random() % 200) - 40;
      const int w = 1 + static_cast<int>(random() % 90), h = 1 + static_cast<int>(random() % 120);
      const int dx = static_cast<int>(random() % 9) - 4, dy = static_cast<int>(random() % 9) - 4;
      const int firstBand = y - ((y - phase) % 32 + 32) % 32;
      for (int top = firstBand; top < y + h + 4; top += 32) {
        const int t = std::max(top, std::min(y, y + dy)), b = std::min(top + 32, std::max(y + h, y + h + dy));
        if (b > t) in.push_back(Rect(std::min(x, x + dx), t, std::max(x + w, x + w + dx), b));
      }
    }
    const int loose = static_cast<int>(random() % 12);
    for (int i = 0; i < loose; ++i) {
      const int x = static_cast<int>(random() % 330) - 50, y = static_cast<int>(random() % 250) - 50;
      in.push_back(Rect(x, y, x + static_cast<int>(random() % 60), y + static_cast<int>(random() % 100)));
    }
    Coverage window(-60, -60, 460, 400);
    if (frame % 10 == 0) {
      // Columns spread wider than one bucket each allows.
      in.push_back(Rect(-9000, 10, -8990, 20));
      in.push_back(Rect(-8995, 15, -8980, 40));
      in.push_back(Rect(9000, 0, 9010, 5));
      window = Coverage(-9010, -60, 18030, 400);
    }
    std::vector<RECT> out = in;
    CoverDisjointly(out);
    ExpectExactCover(in, out, window, "frame " + std::to_string(frame));
  }
}

// The saver's frames are cut into bands at one phase, here with the surface one row above the
// screen: covering them cuts no part across a band's edge.
TEST(DisjointCoverTest, PartsAlreadyInBandsAreNotCutAgain) {
  std::mt19937 random(8);
  std::vector<RECT> in;
  for (int i = 0; i < 200; ++i) {
    const int band = static_cast<int>(random() % 20);
    const int top = band * 32 - 1, bottom = band * 32 + 31 - static_cast<int>(random() % 8);
    const int x = static_cast<int>(random() % 2000);
    in.push_back(Rect(x, top, x + 1 + static_cast<int>(random() % 30), bottom));
  }
  std::vector<RECT> out = in;
  CoverDisjointly(out);
  ExpectExactCover(in, out, Coverage(0, -1, 2040, 642), "bands at row 31");
  for (const RECT& r : out) EXPECT_EQ((r.top + 1) / 32, (r.bottom - 1 + 1) / 32) << Show({r});
}

}  // namespace

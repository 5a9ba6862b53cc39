/*
 * Checks that a set of overlapping rectangles is turned into non-empty ones that cover the same
 * pixels exactly once. Fixed layouts pin down the exact output and its order; random frames
 * compare the coverage pixel by pixel through counting grids. A last test looks for neighbours in
 * one band that should have been joined. Make replaces the output vector's contents, and each test
 * reuses one DisjointRects object, so results must not depend on earlier calls.
 */
#include "platform/DisjointRects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <random>
#include <vector>

namespace {

RECT Rect(int l, int t, int r, int b) {
  // The casts are needed because brace initialisation refuses to narrow an int implicitly.
  return RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
              static_cast<std::int16_t>(b)};
}

std::string Show(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

std::string Show(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects) s += Show(r);
  return s;
}

// How many of the rectangles cover each pixel of a w x h field whose top-left is (x0, y0).
std::vector<int> Coverage(const std::vector<RECT>& rects, int x0, int y0, int w, int h) {
  // One counter per pixel, row by row. Rectangles are clamped to the field, so parts outside it go
  // uncounted and the caller must choose a field that holds them all.
  std::vector<int> count(static_cast<std::size_t>(w) * h, 0);
  for (const RECT& r : rects)
    for (int y = std::max<int>(r.top, y0); y < std::min<int>(r.bottom, y0 + h); ++y)
      for (int x = std::max<int>(r.left, x0); x < std::min<int>(r.right, x0 + w); ++x)
        ++count[static_cast<std::size_t>(y - y0) * w + (x - x0)];
  return count;
}

// The output covers exactly the input's pixels, each once, with no empty rectangle.
void ExpectExactCover(const std::vector<RECT>& in, const std::vector<RECT>& out, int x0, int y0, int w, int h) {
  // Checked separately, because an empty rectangle covers no pixel and the counts would not show
  // it.
  for (const RECT& r : out) EXPECT_TRUE(r.left < r.right && r.top < r.bottom) << Show(r);
  const std::vector<int> before = Coverage(in, x0, y0, w, h), after = Coverage(out, x0, y0, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      // However many input rectangles share a pixel, the output must hold it once; 2 would mean an
      // overlap and 0 a gap.
      ASSERT_EQ(after[i], before[i] ? 1 : 0) << "pixel " << x0 + x << "," << y0 + y;
    }
}

struct Case {
  const char* what;
  std::vector<RECT> in;
  std::vector<RECT> out;
};

TEST(DisjointRectsTest, KnownLayouts) {
  // Outputs are listed top to bottom, then left to right, and compared in that order. In the
  // diagonal overlap the edges cut the rows at 0, 2, 4 and 6; on rows 2 to 4 the spans 0 to 4 and
  // 2 to 6 merge into 0 to 6.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one", {Rect(2, 3, 7, 9)}, {Rect(2, 3, 7, 9)}},
      {"empty ones dropped", {Rect(4, 4, 4, 9), Rect(1, 1, 3, 3), Rect(5, 6, 8, 6)}, {Rect(1, 1, 3, 3)}},
      {"the same twice", {Rect(2, 3, 7, 9), Rect(2, 3, 7, 9)}, {Rect(2, 3, 7, 9)}},
      {"one inside another", {Rect(3, 4, 5, 6), Rect(0, 0, 10, 10)}, {Rect(0, 0, 10, 10)}},
      {"side by side, touching", {Rect(0, 0, 4, 5), Rect(4, 0, 9, 5)}, {Rect(0, 0, 9, 5)}},
      {"one above another, touching", {Rect(0, 5, 4, 9), Rect(0, 0, 4, 5)}, {Rect(0, 0, 4, 9)}},
      {"apart on one band", {Rect(6, 0, 9, 2), Rect(0, 0, 3, 2)}, {Rect(0, 0, 3, 2), Rect(6, 0, 9, 2)}},
      {"apart vertically", {Rect(0, 0, 3, 2), Rect(0, 4, 3, 6)}, {Rect(0, 0, 3, 2), Rect(0, 4, 3, 6)}},
      {"diagonal overlap",
       {Rect(0, 0, 4, 4), Rect(2, 2, 6, 6)},
       {Rect(0, 0, 4, 2), Rect(0, 2, 6, 4), Rect(2, 4, 6, 6)}},
      {"a cross",
       {Rect(3, 0, 5, 9), Rect(0, 3, 9, 5)},
       {Rect(3, 0, 5, 3), Rect(0, 3, 9, 5), Rect(3, 5, 5, 9)}},
      {"negative coordinates", {Rect(-5, -3, -1, 2), Rect(-2, -3, 1, 2)}, {Rect(-5, -3, 1, 2)}},
  };
  DisjointRects disjoint;
  for (const Case& c : cases) {
    std::vector<RECT> out{Rect(50, 50, 60, 60)};  // whatever it held goes
    disjoint.Make(c.in, out);
    EXPECT_EQ(out, c.out) << c.what << ": " << Show(out);
    ExpectExactCover(c.in, out, -10, -10, 30, 30);
  }
}

// Many sprites' rectangles over a small field, so that they overlap a lot, partly off the field's edges.
TEST(DisjointRectsTest, RandomFramesAreCoveredExactlyOnce) {
  // The fixed seed gives the same frames on every run, so a reported frame number can be found
  // again.
  std::mt19937 random(21);
  DisjointRects disjoint;
  std::vector<RECT> out;
  for (int frame = 0; frame < 300; ++frame) {
    const int count = static_cast<int>(random() % 40);
    std::vector<RECT> in;
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(random() % 90) - 10, y = static_cast<int>(random() % 70) - 10;
      // Sizes may be 0, so empty rectangles turn up among the input, and a frame may have no
      // rectangles at all.
      const int w = static_cast<int>(random() % 30), h = static_cast<int>(random() % 30);
      in.push_back(Rect(x, y, x + w, y + h));
    }
    disjoint.Make(in, out);
    // Coordinates run from -10 to at most 108 across and 88 down, so the 120 x 100 field starting
    // at (-10, -10) holds everything.
    ExpectExactCover(in, out, -10, -10, 120, 100);
    // A fatal assertion only leaves the helper, not this test, so the failure is looked up here to
    // stop at the first bad frame.
    if (HasFailure()) {
      ADD_FAILURE() << "frame " << frame;
      return;
    }
  }
}

// Within a band, spans that meet are one rectangle: none ends where another on the same rows begins.
TEST(DisjointRectsTest, SpansThatMeetOnABandAreOne) {
  std::mt19937 random(5);
  DisjointRects disjoint;
  std::vector<RECT> out;
  for (int frame = 0; frame < 200; ++frame) {
    std::vector<RECT> in;
    for (int i = 0; i < 12; ++i) {
      const int x = static_cast<int>(random() % 60), y = static_cast<int>(random() % 60);
      // The added 1 keeps each side between 1 and 20, so no input is empty.
      in.push_back(Rect(x, y, x + 1 + static_cast<int>(random() % 20), y + 1 + static_cast<int>(random() % 20)));
    }
    disjoint.Make(in, out);
    // Each rectangle is also paired with itself, which is harmless: its right edge equals its left
    // only if it is empty.
    for (const RECT& a : out)
      for (const RECT& b : out)
        EXPECT_FALSE(a.right == b.left && a.top == b.top && a.bottom == b.bottom) << Show(a) << " " << Show(b);
  }
}

}  // namespace

#include "platform/web/CanvasLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct LayoutCase {
  double cssWidth, cssHeight, dpr;
  int scale, screenWidth, screenHeight;
  double shownWidth, shownHeight;  // CSS pixels
};

class CanvasLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CanvasLayoutTest, WholeDevicePixelsPerScreenPixel) {
  const LayoutCase& c = GetParam();
  const CanvasLayout l = LayoutForViewport(c.cssWidth, c.cssHeight, c.dpr);
  EXPECT_EQ(l.scale, c.scale);
  EXPECT_EQ(l.screenWidth, c.screenWidth);
  EXPECT_EQ(l.screenHeight, c.screenHeight);
  EXPECT_DOUBLE_EQ(l.cssWidth, c.shownWidth);
  EXPECT_DOUBLE_EQ(l.cssHeight, c.shownHeight);
  // Each screen pixel covers exactly `scale` device pixels, and the canvas never overflows the viewport.
  EXPECT_NEAR(l.cssWidth * c.dpr, l.screenWidth * l.scale, 1e-9);
  EXPECT_LE(l.cssWidth, c.cssWidth + 1e-9);
  EXPECT_LE(l.cssHeight, c.cssHeight + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Viewports, CanvasLayoutTest,
    ::testing::Values(LayoutCase{1280, 1024, 1, 1, 1280, 1024, 1280, 1024},
                      // Twice as many device pixels: each screen pixel is 2 x 2 of them, the screen as large as the page.
                      LayoutCase{1280, 1024, 2, 2, 1280, 1024, 1280, 1024},
                      // 1.5: one device pixel each, so the screen has 1.5 times the page's pixels.
                      LayoutCase{1000, 800, 1.5, 1, 1500, 1200, 1000, 800},
                      // 2.5 rounds down to 2; the odd device pixel left over is not used.
                      LayoutCase{101, 50, 2.5, 2, 126, 62, 100.8, 49.6},
                      // A zoomed-out page (dpr below 1) still shows whole device pixels.
                      LayoutCase{2000, 1000, 0.5, 1, 1000, 500, 2000, 1000}));

// Nonsense from the page gives a usable screen rather than none: an empty viewport one pixel,
// a missing or broken pixel ratio the ratio 1.
TEST(CanvasLayoutEdgeTest, EmptyViewportOrBrokenRatio) {
  const CanvasLayout empty = LayoutForViewport(0, 0, 1);
  EXPECT_EQ(empty.screenWidth, 1);
  EXPECT_EQ(empty.screenHeight, 1);
  for (const double dpr : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    const CanvasLayout l = LayoutForViewport(640, 480, dpr);
    EXPECT_EQ(l.scale, 1) << dpr;
    EXPECT_EQ(l.screenWidth, 640) << dpr;
    EXPECT_EQ(l.screenHeight, 480) << dpr;
    EXPECT_DOUBLE_EQ(l.cssWidth, 640) << dpr;
  }
}

}  // namespace

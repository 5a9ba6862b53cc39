// Presenting a frame allocates nothing once the buffers have grown. Every
// allocation of this binary goes through the counting operator new of the
// allocation hooks, so these tests live in a binary of their own.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/CoalesceRects.h"
#include "platform/DisjointCover.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/WinG.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/platform/FakeWindowGeometry.h"
#include "tests/platform/RectTestSupport.h"
#include "tests/support/AllocationHooks.h"

namespace {

using rect_test::Rect;

using AllocationCounter = allocation_hooks::Counter;

TEST(TakeDirtyTest, HandsOverWhatWasMarkedAndDropsWhatTheCallerHeld) {
  PaletteScreen screen(64, 48);
  // The two old rectangles stand for what a caller still holds from the frame before. They must be
  // gone after the call and not be added to.
  std::vector<RECT> out{Rect(1, 1, 2, 2), Rect(3, 3, 4, 4)};
  screen.TakeDirty(out);
  ASSERT_EQ(out.size(), 1u) << "a new screen is all dirty";
  EXPECT_EQ(out[0], Rect(0, 0, 64, 48));

  screen.MarkDirty(Rect(5, 6, 7, 8));
  screen.MarkDirty(Rect(60, 40, 70, 50));
  screen.TakeDirty(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], Rect(5, 6, 7, 8));
  // The mark reached to (70, 50) and is cut to the 64 x 48 screen.
  EXPECT_EQ(out[1], Rect(60, 40, 64, 48));

  screen.TakeDirty(out);
  EXPECT_TRUE(out.empty()) << "taken rectangles are forgotten";

  screen.MarkDirty(Rect(5, 6, 7, 8));
  const PALETTEENTRY red{255, 0, 0, 0};
  // Changing one palette entry can alter any pixel, so the full screen replaces the small
  // rectangle marked before it.
  screen.SetHardwareEntries(20, std::span<const PALETTEENTRY>(&red, 1));
  screen.TakeDirty(out);
  ASSERT_EQ(out.size(), 1u) << "a palette change shows everything, once";
  EXPECT_EQ(out[0], Rect(0, 0, 64, 48));
  screen.TakeDirty(out);
  EXPECT_TRUE(out.empty());
}

// One frame's worth of rectangles: 32 characters, 16 burst stars, 90 stars, the banner.
std::vector<RECT> FrameRects(std::mt19937& random) {
  std::vector<RECT> rects;
  for (int i = 0; i < 139; ++i) {
    const int w = i < 32 ? 95 : i < 48 ? 27 : i < 138 ? 4 : 140;
    const int h = i < 32 ? 165 : i < 48 ? 26 : i < 138 ? 1 : 75;
    // Corners run from -50 to 1049 across and -50 to 769 down, so on a 1024 x 768 screen some
    // rectangles cross an edge and some may miss it entirely. x is drawn before y, which keeps the
    // sequence repeatable for a given seed.
    const int x = static_cast<int>(random() % 1100) - 50, y = static_cast<int>(random() % 820) - 50;
    rects.push_back(Rect(x, y, x + w, y + h));
  }
  return rects;
}

TEST(TakeDirtyTest, SteadyStateAllocatesNothing) {
  PaletteScreen screen(1024, 768);
  std::mt19937 random(3);
  std::vector<std::vector<RECT>> frames;
  for (int i = 0; i < 50; ++i) frames.push_back(FrameRects(random));
  std::vector<RECT> out;
  // The screen's buffer and the caller's take turns; both grow to the largest frame in the first rounds.
  for (int round = 0; round < 2; ++round)
    for (const auto& frame : frames) {
      for (const RECT& r : frame) screen.MarkDirty(r);
      screen.TakeDirty(out);
    }
  // Created after the warm-up rounds, so the growth of the buffers is not counted.
  AllocationCounter counter;
  std::size_t taken = 0;
  for (const auto& frame : frames) {
    for (const RECT& r : frame) screen.MarkDirty(r);
    screen.TakeDirty(out);
    taken += out.size();
  }
  EXPECT_EQ(counter.Count(), 0);
  // Guards against passing with no work done: 50 frames mark 6950 rectangles, and over 5000 must
  // survive the clipping.
  EXPECT_GT(taken, 50u * 100);
}

// Fifty frames of rectangles merged one after another by merge(rects, scratch), after one
// merge of `warmUp` has grown the scratch and the list to more than a frame's worth: the
// allocations the frames made, and how many rectangles went in and came out.
struct Merged {
  long allocations;
  std::size_t in, out;
};
template <typename Scratch, typename Merge>
Merged MergeFrames(std::uint32_t seed, std::vector<RECT> warmUp, Merge merge) {
  std::mt19937 random(seed);
  std::vector<std::vector<RECT>> frames;
  for (int i = 0; i < 50; ++i) frames.push_back(FrameRects(random));
  std::vector<RECT> rects = std::move(warmUp);
  Scratch scratch;
  merge(rects, scratch);
  AllocationCounter counter;
  Merged merged{0, 0, 0};
  for (const auto& frame : frames) {
    rects.assign(frame.begin(), frame.end());
    merged.in += rects.size();
    merge(rects, scratch);
    merged.out += rects.size();
  }
  merged.allocations = counter.Count();
  return merged;
}

TEST(CoalesceRectsTest, JoiningAllocatesNothing) {
  // More rectangles than a frame's, over more rows.
  std::vector<RECT> warmUp;
  for (int i = 0; i < 1024; ++i) warmUp.push_back(Rect(0, i - 100, 1, i - 99));
  const Merged merged = MergeFrames<CoalesceScratch>(
      4, std::move(warmUp), [](std::vector<RECT>& rects, CoalesceScratch& scratch) { CoalesceRects(rects, scratch); });
  EXPECT_EQ(merged.allocations, 0);
  EXPECT_LT(merged.out, merged.in);
}

TEST(DisjointCoverTest, CoveringAllocatesNothing) {
  // Every column and band of the frames, and room for as many rectangles out as a frame can give.
  std::vector<RECT> warmUp;
  warmUp.reserve(4096);
  for (int i = 0; i < 1024; ++i) warmUp.push_back(Rect(i % 8 == 0 ? -60 : 1200, i - 100, 1250, i - 99));
  const Merged merged = MergeFrames<DisjointCoverScratch>(
      6, std::move(warmUp), [](std::vector<RECT>& rects, DisjointCoverScratch& scratch) { CoverDisjointly(rects, scratch); });
  EXPECT_EQ(merged.allocations, 0);
  EXPECT_GT(merged.out, 50u * 100);
}

class FullScreenWindow : public FakeWindowGeometry {
 public:
  FullScreenWindow() {
    Add(Handle(1), POINT{0, 0}, SIZE{1024, 768});
    generation = 1;
  }
};

// The frame's road to the display: WinGBitBlt of each sprite's rectangle into the window, then the backend's present.
TEST(PresentTest, FramesPresentedThroughWinGAllocateNothing) {
  InstallScreen(1024, 768);
  FullScreenWindow geometry;
  // The geometry is a local object behind a global pointer, so the pointer is cleared at the end,
  // before the object goes away.
  SetWindowGeometry(&geometry);
  BITMAPINFO info{};
  ASSERT_TRUE(WinGRecommendDIBFormat(&info));
  info.bmiHeader.biWidth = 1024;
  // The recommended height carries the sign of the row order. Multiplying keeps it, so -1 becomes
  // -768.
  info.bmiHeader.biHeight *= 768;
  const auto& hardware = TheScreen().HardwarePalette();
  // The same colours as the hardware palette, so the blits need no colour translation.
  for (int i = 0; i < 256; ++i) info.bmiColors[i] = RGBQUAD{hardware[i].peBlue, hardware[i].peGreen, hardware[i].peRed, 0};
  HDC wingDC = WinGCreateDC();
  void* bits = nullptr;
  HBITMAP surface = WinGCreateBitmap(wingDC, &info, &bits);
  ASSERT_NE(surface, nullptr);
  HGDIOBJ old = SelectObject(wingDC, reinterpret_cast<HGDIOBJ>(surface));
  HDC windowDC = GetDC(FakeWindowGeometry::Handle(1));
  HeadlessBackend backend;

  std::mt19937 random(9);
  std::vector<std::vector<RECT>> frames;
  for (int i = 0; i < 20; ++i) frames.push_back(FrameRects(random));
  // Each sprite is shown one pixel up and left of its place in the surface. Rectangles over the
  // edges are passed on as they are, so clipping against source and window is measured too.
  auto present = [&](const std::vector<RECT>& frame) {
    for (const RECT& r : frame)
      WinGBitBlt(windowDC, r.left - 1, r.top - 1, r.right - r.left, r.bottom - r.top, wingDC, r.left, r.top);
    backend.Present(TheScreen());
  };
  // Warm-up: the frames measured later are the same ones, so the buffers have already met their
  // sizes.
  for (int round = 0; round < 2; ++round)
    for (const auto& frame : frames) present(frame);

  AllocationCounter counter;
  for (const auto& frame : frames) present(frame);
  EXPECT_EQ(counter.Count(), 0);
  // Without this, blits that drew nothing would pass the allocation check.
  EXPECT_GT(backend.LastPresented().size(), 100u) << "the frames were presented";

  ReleaseDC(FakeWindowGeometry::Handle(1), windowDC);
  // The surface has to leave the DC before it can be deleted, and the DC goes last.
  SelectObject(wingDC, old);
  DeleteObject(reinterpret_cast<HGDIOBJ>(surface));
  DeleteDC(wingDC);
  SetWindowGeometry(nullptr);
}

}  // namespace

/*
 * Checks drawing through device contexts by reading back the pixels it leaves. The window tests
 * start from a 64 x 48 screen filled with index 7 and one fake window, draw through a DC with
 * PatBlt or a canvas, and compare screen rectangles and dirty bounds. Their clipping comes from
 * the geometry object that the fixture installs, which a test edits before it draws. The memory
 * tests select bitmaps into DCs and check which selections and deletions are refused, then how
 * bitmaps describe themselves and store their rows.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/Afx.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/WinG.h"
#include "tests/platform/GdiTestSupport.h"

namespace {

using WindowDC = WindowOnScreen;

TEST_F(WindowDC, BlackBrushPatBltFillsTheClientAreaOnly) {
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH)) << "a new DC starts with the white brush";
  // Moved by the client origin, the request spans (5, 3) to (105, 103) on the screen, so clipping
  // has to cut all four sides.
  EXPECT_TRUE(PatBlt(dc, -5, -5, 100, 100, PATCOPY));  // more than the client area
  EXPECT_EQ(SelectObject(dc, old), GetStockObject(BLACK_BRUSH));

  EXPECT_TRUE(ScreenRectIs(RECT{10, 8, 30, 24}, 0));
  // These four strips and the client area together make up the whole screen, so a stray pixel
  // anywhere would be found.
  EXPECT_TRUE(ScreenRectIs(RECT{0, 0, 64, 8}, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{0, 24, 64, 48}, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{0, 8, 10, 24}, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{30, 8, 64, 24}, 7));
  // Reading the bounds also empties the dirty list. The fixture emptied it before the test, so
  // what is left comes from this PatBlt.
  EXPECT_EQ(DirtyBounds(), (RECT{10, 8, 30, 24}));
  EXPECT_EQ(ReleaseDC(window, dc), 1);
}

TEST_F(WindowDC, PatBltLeavesWhatAnotherWindowCovers) {
  // The right half of the client area lies under another window.
  geometry.windows[window].visible = {RECT{10, 8, 20, 24}};
  HDC dc = GetDC(window);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  PatBlt(dc, 0, 0, kSize.cx, kSize.cy, PATCOPY);
  EXPECT_TRUE(ScreenRectIs(RECT{10, 8, 20, 24}, 0));
  EXPECT_TRUE(ScreenRectIs(RECT{20, 8, 30, 24}, 7));
  ReleaseDC(window, dc);
}

TEST_F(WindowDC, HiddenWindowDrawsNothing) {
  geometry.windows[window].visible.clear();
  HDC dc = GetDC(window);
  // An empty visible list clips everything away, yet the call still succeeds: having nothing to
  // draw is not an error.
  EXPECT_TRUE(PatBlt(dc, 0, 0, kSize.cx, kSize.cy, BLACKNESS));
  // The canvas is a second way to the same pixels and has to obey the same clip.
  GetDCCanvas(dc).FillRect(RECT{0, 0, 5, 5}, 3);
  EXPECT_TRUE(ScreenRectIs(RECT{0, 0, 64, 48}, 7));
  EXPECT_FALSE(TheScreen().HasDirty());
  ReleaseDC(window, dc);
}

struct PatBltCase {
  const char* what;
  int brush;  // stock brush, or -1 for a solid brush of RGB(190, 190, 190)
  DWORD rop;
  BOOL result;
  int expected;  // index at the client's first pixel
  friend void PrintTo(const PatBltCase& c, std::ostream* os) { *os << c.what; }
};

class PatBltRops : public WindowOnScreen, public ::testing::WithParamInterface<PatBltCase> {};

TEST_P(PatBltRops, DrawWithTheBrushOrBlack) {
  const PatBltCase& c = GetParam();
  HDC dc = GetDC(window);
  HBRUSH solid = CreateSolidBrush(RGB(190, 190, 190));
  SelectObject(dc, c.brush < 0 ? reinterpret_cast<HGDIOBJ>(solid) : GetStockObject(c.brush));
  // No drawing case expects 3, so a pixel that still holds it was not touched. One fill over all
  // rows relies on their lying next to each other without padding.
  std::fill_n(TheScreen().Row(0), 64 * 48, std::uint8_t{3});
  EXPECT_EQ(PatBlt(dc, 0, 0, 4, 4, c.rop), c.result) << c.what;
  EXPECT_EQ(TheScreen().At(kOrigin.x, kOrigin.y), c.expected) << c.what;
  // The pixel just right of the 4 x 4 area shows that the width does not include its end.
  EXPECT_EQ(TheScreen().At(kOrigin.x + 4, kOrigin.y), 3) << c.what;
  // The solid brush leaves the DC before it is deleted, the usual GDI order. It exists in every
  // case, even where a stock brush was drawn with, so the cleanup needs no branch.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  ReleaseDC(window, dc);
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(solid)));
}

// The nearest colour to (190, 190, 190) is the (192, 192, 192) at index 7, two away in each
// channel. The last two cases leave the same pixel and differ in the result: a null brush succeeds
// without drawing, a refused operation fails.
INSTANTIATE_TEST_SUITE_P(
    Rops, PatBltRops,
    ::testing::Values(PatBltCase{"white brush", WHITE_BRUSH, PATCOPY, TRUE, 255},
                      PatBltCase{"light grey brush", LTGRAY_BRUSH, PATCOPY, TRUE, 7},
                      PatBltCase{"grey brush", GRAY_BRUSH, PATCOPY, TRUE, 248},
                      PatBltCase{"solid brush takes the nearest hardware colour", -1, PATCOPY, TRUE, 7},
                      PatBltCase{"blackness ignores the brush", WHITE_BRUSH, BLACKNESS, TRUE, 0},
                      PatBltCase{"null brush draws nothing", NULL_BRUSH, PATCOPY, TRUE, 3},
                      PatBltCase{"other raster operations are refused", WHITE_BRUSH, 0x00CC0020, FALSE, 3}));

TEST_F(WindowDC, NegativeExtentsReachBackFromThePoint) {
  HDC dc = GetDC(window);
  // Negative extents end at the given point and exclude it: x runs from 4 - 2 = 2 to 4 and y from
  // 4 - 3 = 1 to 4. The origin (10, 8) turns that into (12, 9, 14, 12).
  PatBlt(dc, 4, 4, -2, -3, BLACKNESS);
  EXPECT_TRUE(ScreenRectIs(RECT{12, 9, 14, 12}, 0));
  // The given point itself, and below it the pixel diagonally before the area, stay as they were.
  EXPECT_EQ(TheScreen().At(14, 12), 7);
  EXPECT_EQ(TheScreen().At(11, 8), 7);
  ReleaseDC(window, dc);
}

TEST_F(WindowDC, CanvasUsesClientCoordinatesAndTheVisibleClip) {
  geometry.windows[window].visible = {RECT{10, 8, 30, 16}};  // top half only
  HDC dc = GetDC(window);
  Canvas8 canvas = GetDCCanvas(dc);
  ASSERT_TRUE(canvas.Valid());
  EXPECT_EQ(canvas.OriginX(), kOrigin.x);
  EXPECT_EQ(canvas.OriginY(), kOrigin.y);
  // On the screen this is (7, 5, 13, 20). The client edge cuts the left and top, the visible part
  // cuts the bottom at 16.
  canvas.FillRect(RECT{-3, -3, 3, 12}, 5);
  EXPECT_TRUE(ScreenRectIs(RECT{10, 8, 13, 16}, 5));
  EXPECT_TRUE(ScreenRectIs(RECT{10, 16, 13, 20}, 7)) << "below the visible part";
  EXPECT_TRUE(ScreenRectIs(RECT{7, 5, 10, 8}, 7)) << "outside the client area";
  ReleaseDC(window, dc);
}

TEST_F(WindowDC, GeometryIsQueriedAgainOnlyWhenItsGenerationChanges) {
  geometry.generation = 1;
  HDC dc = GetDC(window);
  for (int i = 0; i < 10; ++i) PatBlt(dc, 0, 0, 1, 1, BLACKNESS);
  // A single query serves GetDC and all ten draws while the generation stays at 1.
  EXPECT_EQ(geometry.visibleQueries, 1);

  geometry.Add(window, POINT{40, 30}, kSize);  // moved
  // The new generation is what makes the DC drop the visible list it kept; moving the window alone
  // would not be noticed.
  geometry.generation = 2;
  PatBlt(dc, 0, 0, 1, 1, BLACKNESS);
  EXPECT_EQ(TheScreen().At(40, 30), 0);
  EXPECT_EQ(geometry.visibleQueries, 2);

  geometry.generation = 0;  // unknown: every call asks
  PatBlt(dc, 0, 0, 1, 1, BLACKNESS);
  PatBlt(dc, 0, 0, 1, 1, BLACKNESS);
  // The two earlier queries plus one for each of the two calls made at generation 0.
  EXPECT_EQ(geometry.visibleQueries, 4);
  ReleaseDC(window, dc);
}

TEST_F(WindowDC, WindowDCsNeedAKnownWindow) {
  EXPECT_EQ(GetDC(FakeWindowGeometry::Handle(0x99)), nullptr);
  HDC dc = GetDC(window);
  EXPECT_EQ(ReleaseDC(FakeWindowGeometry::Handle(0x99), dc), 0) << "released for another window";
  EXPECT_FALSE(DeleteDC(dc)) << "window DCs are released, not deleted";
  // Neither refusal above may have used up the DC, so the matching release still works.
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  // Without a geometry no window is known, not even one that was found a moment ago.
  SetWindowGeometry(nullptr);
  EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(WindowDC, ScreenDCDrawsAnywhereOnTheScreen) {
  HDC dc = GetDC(nullptr);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // A screen DC has its origin at (0, 0). The area would end at (70, 54), so only the 4 x 4 pixels
  // inside the 64 x 48 screen remain.
  PatBlt(dc, 60, 44, 10, 10, PATCOPY);
  EXPECT_TRUE(ScreenRectIs(RECT{60, 44, 64, 48}, 0));
  EXPECT_EQ(DirtyBounds(), (RECT{60, 44, 64, 48}));
  ReleaseDC(nullptr, dc);
}

using MemoryDC = FreshScreen;

TEST_F(MemoryDC, BitmapSelectionFollowsTheOneDCRule) {
  HDC screen = GetDC(nullptr);
  HDC a = CreateCompatibleDC(screen);
  HDC b = CreateCompatibleDC(nullptr);
  ASSERT_NE(a, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 13, 5);
  ASSERT_NE(bitmap, nullptr);

  // The returned bitmap has to be kept: putting it back later is what releases the other one from
  // this DC.
  HGDIOBJ original = SelectObject(a, reinterpret_cast<HGDIOBJ>(bitmap));
  ASSERT_NE(original, nullptr) << "a memory DC starts with a bitmap of its own";
  EXPECT_FALSE(DeleteObject(original)) << "that one is a stock object";
  EXPECT_EQ(SelectObject(b, reinterpret_cast<HGDIOBJ>(bitmap)), nullptr) << "already selected into a";
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap))) << "selected bitmaps stay";
  EXPECT_EQ(SelectObject(screen, reinterpret_cast<HGDIOBJ>(bitmap)), nullptr) << "screen DCs take no bitmap";

  GetDCCanvas(a).FillRect(RECT{0, 0, 13, 5}, 9);
  // (12, 4) is the last pixel of a 13 x 5 bitmap, so the fill reached the far corner.
  EXPECT_EQ(GetDCCanvas(a).GetPixel(12, 4), 9);
  EXPECT_TRUE(ScreenRectIs(RECT{0, 0, 13, 5}, 0)) << "the screen is not drawn on";
  // Fails only for dirt without a palette change. This fixture does not empty the dirty list after
  // installing the screen, so a plain check for no dirt would ask for more.
  EXPECT_FALSE(TheScreen().HasDirty() && !TheScreen().PaletteChanged());

  // Once the original is back, the bitmap belongs to no DC and its deletion, refused before,
  // succeeds.
  EXPECT_EQ(SelectObject(a, original), reinterpret_cast<HGDIOBJ>(bitmap));
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_FALSE(DeleteDC(a));
  EXPECT_FALSE(GetDCCanvas(a).Valid());
  ReleaseDC(nullptr, screen);
}

TEST_F(MemoryDC, DeletingTheDCFreesItsBitmapForDeletion) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  // The bitmap is still selected here. Deleting the DC has to let go of it, or the deletion below
  // would be refused.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
}

TEST_F(MemoryDC, GetObjectDescribesBothKindsOfBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP device = CreateCompatibleBitmap(dc, 13, 5);
  BITMAP bm;
  ASSERT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(device), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 13);
  EXPECT_EQ(bm.bmHeight, 5);
  // Rows of a device bitmap are padded to an even number of bytes, 13 to 14. Those of the DIB
  // below are padded to a multiple of four, 13 to 16.
  EXPECT_EQ(bm.bmWidthBytes, 14);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  EXPECT_EQ(bm.bmBits, nullptr);

  BITMAPINFO info{};
  WinGRecommendDIBFormat(&info);
  info.bmiHeader.biWidth = 13;
  // A negative height asks for a top-down DIB; GetObject still reports the height as 5.
  info.bmiHeader.biHeight = -5;
  void* bits = nullptr;
  HBITMAP dib = WinGCreateBitmap(dc, &info, &bits);
  ASSERT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(dib), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 13);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(bm.bmWidthBytes, 16);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  EXPECT_EQ(bm.bmBits, bits);

  EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(dib), sizeof bm - 1, &bm), 0) << "buffer too small";
  // Without a buffer the call answers the size it would need.
  EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(dib), 0, nullptr), static_cast<int>(sizeof bm));
  EXPECT_EQ(GetObject(GetStockObject(BLACK_BRUSH), sizeof bm, &bm), 0) << "brushes are not described";
  EXPECT_EQ(GetObject(nullptr, sizeof bm, &bm), 0);

  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 5, -1), nullptr);
  // 2^20 x 2^20 pixels make 2^40 bytes, more than a 32-bit size can hold, and must be refused
  // rather than wrapped to a small allocation.
  EXPECT_EQ(CreateCompatibleBitmap(dc, 1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
  DeleteObject(reinterpret_cast<HGDIOBJ>(device));
  DeleteObject(reinterpret_cast<HGDIOBJ>(dib));
  DeleteDC(dc);
}

TEST_F(MemoryDC, DibSectionColoursComeFromItsOwnTable) {
  HDC dc = WinGCreateDC();
  BITMAPINFO info{};
  WinGRecommendDIBFormat(&info);
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biClrUsed = 3;
  info.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
  // RGBQUAD stores blue first, so the third value is the red one.
  info.bmiColors[1] = RGBQUAD{0, 0, 200, 0};  // red 200
  info.bmiColors[2] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  HBITMAP dib = WinGCreateBitmap(dc, &info, &bits);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(dib));
  // Pure red is in neither the first nor the last entry; red 200 is off by 55 in one channel and
  // wins over black and white.
  EXPECT_EQ(GetDCColorIndex(dc, RGB(255, 0, 0)), 1);
  EXPECT_EQ(GetDCColorIndex(dc, RGB(250, 250, 250)), 2);
  PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // The white brush is looked up in the DIB's own table, where white is index 2, not in the
  // hardware palette, where it is 255.
  PatBlt(dc, 1, 1, 1, 1, PATCOPY);
  const auto* p = static_cast<const std::uint8_t*>(bits);
  // With four rows, row 1 from the top is stored as row 4 - 1 - 1 = 2. Rows are 4 bytes wide, so
  // the pixel is byte 9.
  EXPECT_EQ(p[2 * 4 + 1], 2) << "row 1 from the top is stored third in a bottom-up DIB";
  // Byte 5 is where the pixel would have landed in a top-down DIB.
  EXPECT_EQ(p[1 * 4 + 1], 0);
  DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(dib));
}

}  // namespace

/*
 * Copies pictures with known pixel values through the WinG calls to a 64 x 48 screen or a memory
 * bitmap, and reads them back with GetDIBits, to check header rules, clipping, row order and
 * colour translation. WinGSurface makes each picture and derives a pixel's value from its
 * position, so one screen pixel tells which source pixel landed there. The blit tests run once
 * with top-down and once with bottom-up rows. The screen is shared global state and must be
 * installed before a surface is built, because the surface copies its hardware palette.
 */
#include "platform/WinG.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "tests/platform/GdiTestSupport.h"

namespace {

// A WinG DC with a w x h DIB section selected, colour table = the hardware palette (no translation),
// pixel (x, y) = Value(x, y) written through the returned pointer by the DIB row rules.
class WinGSurface {
 public:
  // adjust may change the header (its colour table) before the bitmap is made.
  WinGSurface(int w, int h, bool topDown, void (*adjust)(BITMAPINFO&) = nullptr)
      : m_width(w), m_height(h), m_topDown(topDown) {
    WinGRecommendDIBFormat(&info);
    info.bmiHeader.biWidth = w;
    // Replaces the recommended height. In a DIB header a negative height means that the top row
    // comes first in memory, a positive one that the bottom row does.
    info.bmiHeader.biHeight = topDown ? -h : h;
    const auto& hardware = TheScreen().HardwarePalette();
    // RGBQUAD stores blue first and PALETTEENTRY red first, so the channels are picked by name and
    // not copied as a block.
    for (int i = 0; i < 256; ++i) info.bmiColors[i] = RGBQUAD{hardware[i].peBlue, hardware[i].peGreen, hardware[i].peRed, 0};
    // This must come before WinGCreateBitmap, so that the bitmap is made with the changed colour
    // table.
    if (adjust) adjust(info);
    dc = WinGCreateDC();
    bitmap = WinGCreateBitmap(dc, &info, &bits);
    // The object that was selected before is kept, because the destructor has to put it back.
    old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) Pixel(x, y) = Value(x, y);
    }
  }
  ~WinGSurface() {
    // GDI does not delete a bitmap that is selected into a DC, so the old object goes back first,
    // then the bitmap is deleted, then the DC.
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(dc);
  }
  // The largest surface here, 24 x 20, reaches 1 + 23 + 7 * 19 = 157, so nothing wraps at 256. No
  // pixel is 0, which keeps the picture apart from blank memory and zeroed padding.
  static std::uint8_t Value(int x, int y) { return static_cast<std::uint8_t>(1 + x + 7 * y); }
  // DIB rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8, and a
  // width of 20 stays 20.
  int RowBytes() const { return (m_width + 3) & ~3; }
  std::uint8_t& Pixel(int x, int y) {
    // Turns a picture row into a row in memory. With 16 bottom-up rows, the top row y = 0 is
    // stored last, as row 15.
    const int stored = m_topDown ? y : m_height - 1 - y;
    return static_cast<std::uint8_t*>(bits)[stored * RowBytes() + x];
  }

  BITMAPINFO info{};
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;

 private:
  int m_width, m_height;
  bool m_topDown;
};

TEST(WinGFormat, RecommendsTopDown8BitRows) {
  BITMAPINFO info{};
  // A leftover value, so the zero expected below has to be written by the call.
  info.bmiHeader.biSizeImage = 1234;
  ASSERT_TRUE(WinGRecommendDIBFormat(&info));
  const BITMAPINFOHEADER& h = info.bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  // The height carries only the row order as its sign. A caller multiplies it by the real height
  // and keeps the recommended direction.
  EXPECT_EQ(h.biHeight, -1);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 0u);
  EXPECT_FALSE(WinGRecommendDIBFormat(nullptr));
}

// One way to damage a valid header. The spoilers are lambdas without captures, so they convert to
// plain function pointers, and googletest uses PrintTo to show the case by its name.
struct BadHeader {
  const char* what;
  void (*spoil)(BITMAPINFOHEADER&);
  friend void PrintTo(const BadHeader& c, std::ostream* os) { *os << c.what; }
};

class WinGCreateBitmapRefuses : public ::testing::TestWithParam<BadHeader> {};

// Each case starts from a valid 16 x 16 header and changes what its name says, so a refusal can be
// traced to that change.
TEST_P(WinGCreateBitmapRefuses, MalformedHeaders) {
  BITMAPINFO info{};
  WinGRecommendDIBFormat(&info);
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = -16;
  GetParam().spoil(info.bmiHeader);
  HDC dc = WinGCreateDC();
  // A pointer that is not null, so the check below proves that a refused call clears it rather
  // than leaving it alone.
  void* bits = &info;
  EXPECT_EQ(WinGCreateBitmap(dc, &info, &bits), nullptr) << GetParam().what;
  EXPECT_EQ(bits, nullptr) << GetParam().what;
  DeleteDC(dc);
}

// Two cases aim at arithmetic. INT_MIN has no positive counterpart in an int, so it cannot simply
// be negated to get the row count. A width and height of 1 << 20 each need 2^40 bytes, which
// overflows a 32-bit size.
INSTANTIATE_TEST_SUITE_P(
    Headers, WinGCreateBitmapRefuses,
    ::testing::Values(BadHeader{"4 bits per pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 4; }},
                      BadHeader{"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
                      BadHeader{"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
                      BadHeader{"core header size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
                      BadHeader{"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
                      BadHeader{"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
                      BadHeader{"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
                      BadHeader{"most negative height", [](BITMAPINFOHEADER& h) { h.biHeight = INT_MIN; }},
                      BadHeader{"huge", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 1 << 20; }},
                      BadHeader{"colour table over 256", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }}));

TEST(WinGCreateBitmapDC, NeedsADeviceContext) {
  BITMAPINFO info{};
  WinGRecommendDIBFormat(&info);
  void* bits = nullptr;
  EXPECT_EQ(WinGCreateBitmap(nullptr, &info, &bits), nullptr);
  HDC dc = WinGCreateDC();
  EXPECT_EQ(WinGCreateBitmap(dc, nullptr, &bits), nullptr);
  DeleteDC(dc);
}

// The parameter is the row order of the source surface. Results on the screen must be the same for
// both, so the tests state their expectations once. The window's client area starts at screen (10,
// 8), and 7 is the value of screen pixels that nothing has drawn on.
class WinGBlit : public WindowOnScreen, public ::testing::WithParamInterface<bool> {
 protected:
  bool TopDown() const { return GetParam(); }
  // Every pixel of the screen rectangle r shows source pixel (x - dx, y - dy).
  static ::testing::AssertionResult ShowsSource(const RECT& r, int dx, int dy) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        // dx and dy are the screen position where source pixel (0, 0) would land, which may lie
        // outside r. The search stops at the first wrong pixel and names it.
        if (TheScreen().At(x, y) != WinGSurface::Value(x - dx, y - dy)) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_P(WinGBlit, CopiesIntoTheClientAreaInEitherRowOrder) {
  WinGSurface surface(20, 16, TopDown());
  HDC dc = GetDC(window);
  EXPECT_TRUE(WinGBitBlt(dc, 0, 0, 20, 16, surface.dc, 0, 0));
  EXPECT_TRUE(ShowsSource(RECT{10, 8, 30, 24}, 10, 8));
  EXPECT_TRUE(ScreenRectIs(RECT{0, 0, 64, 8}, 7));
  // DirtyBounds is also expected to use up what it reports: the same call after the second blit
  // must give the small rectangle alone.
  EXPECT_EQ(DirtyBounds(), (RECT{10, 8, 30, 24}));

  // A part: source (3, 2) 5 x 4 to client (1, 1).
  std::fill_n(TheScreen().Row(0), 64 * 48, std::uint8_t{7});
  EXPECT_TRUE(WinGBitBlt(dc, 1, 1, 5, 4, surface.dc, 3, 2));
  // Client (1, 1) is screen (11, 9) and shows source (3, 2), so the offsets are 11 - 3 = 8 and 9 -
  // 2 = 7.
  EXPECT_TRUE(ShowsSource(RECT{11, 9, 16, 13}, 8, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{16, 9, 30, 13}, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{10, 13, 30, 24}, 7));
  EXPECT_EQ(DirtyBounds(), (RECT{11, 9, 16, 13}));
  ReleaseDC(window, dc);
}

TEST_P(WinGBlit, ClipsAtTheScreenEdges) {
  WinGSurface surface(24, 20, TopDown());
  geometry.Add(window, POINT{-4, -3}, SIZE{80, 60});  // client area larger than the 64 x 48 screen
  HDC dc = GetDC(window);
  EXPECT_TRUE(WinGBitBlt(dc, 0, 0, 24, 20, surface.dc, 0, 0));
  // The blit covers screen (-4, -3) to (20, 17), and what lies left of or above the screen is cut.
  // Screen (0, 0) must then show source (4, 3), not source (0, 0).
  EXPECT_TRUE(ShowsSource(RECT{0, 0, 20, 17}, -4, -3));
  EXPECT_TRUE(WinGBitBlt(dc, 50, 40, 24, 20, surface.dc, 0, 0));
  // Client (50, 40) is screen (46, 37). The full size would reach (70, 57), so the right and
  // bottom parts are cut at 64 and 48.
  EXPECT_TRUE(ShowsSource(RECT{46, 37, 64, 48}, 46, 37));
  // Dirty rectangles must be clipped like the pixels, since one that reached past the edge would
  // name pixels that the screen does not have.
  for (const RECT& r : TakeDirtyRects()) {
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, 64);
    EXPECT_LE(r.bottom, 48);
  }
  ReleaseDC(window, dc);
}

TEST_P(WinGBlit, ClipsToTheSourceBitmapMovingTheDestinationWithIt) {
  WinGSurface surface(8, 6, TopDown());
  HDC dc = GetDC(window);
  // Source starts 2 columns and 1 row before the bitmap: those are cut, the rest lands 2 and 1 further on.
  EXPECT_TRUE(WinGBitBlt(dc, 0, 0, 20, 16, surface.dc, -2, -1));
  // Source columns -2 to 17 are asked for and 0 to 7 exist, so they land at client columns 2 to 9,
  // which are screen 12 to 19. Rows 0 to 5 land at screen 9 to 14 in the same way.
  EXPECT_TRUE(ShowsSource(RECT{12, 9, 20, 15}, 12, 9));
  EXPECT_TRUE(ScreenRectIs(RECT{10, 8, 12, 24}, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{10, 8, 30, 9}, 7));
  EXPECT_TRUE(ScreenRectIs(RECT{20, 8, 30, 24}, 7));
  EXPECT_EQ(DirtyBounds(), (RECT{12, 9, 20, 15}));
  ReleaseDC(window, dc);
}

TEST_P(WinGBlit, LeavesWhatACoveringWindowHides) {
  WinGSurface surface(20, 16, TopDown());
  // Another window covers screen (15, 12)-(25, 20) of the client area: four visible pieces around it.
  geometry.windows[window].visible = {RECT{10, 8, 30, 12}, RECT{10, 12, 15, 20}, RECT{25, 12, 30, 20},
                                      RECT{10, 20, 30, 24}};
  HDC dc = GetDC(window);
  EXPECT_TRUE(WinGBitBlt(dc, 0, 0, 20, 16, surface.dc, 0, 0));
  // The four pieces hold 240 of the 320 client pixels. The other 80 belong to the covering window
  // and must keep their old value.
  EXPECT_TRUE(ScreenRectIs(RECT{15, 12, 25, 20}, 7));
  for (const RECT& r : geometry.windows[window].visible) EXPECT_TRUE(ShowsSource(r, 10, 8));
  for (const RECT& r : TakeDirtyRects()) {
    // A rectangle misses the cover if it lies wholly to one side of it. One bounding box around
    // all four pieces would fail here, so dirt has to be recorded piece by piece.
    EXPECT_TRUE(r.right <= 15 || r.left >= 25 || r.bottom <= 12 || r.top >= 20) << "dirty over the cover";
  }
  ReleaseDC(window, dc);
}

TEST_P(WinGBlit, CopiesIntoAMemoryBitmap) {
  WinGSurface surface(8, 6, TopDown());
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(memory, 5, 5);
  HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(target));
  // The 8 x 6 source is placed at (2, 1) in a 5 x 5 bitmap, so only 3 columns and 4 rows fit. The
  // last target pixel (4, 4) therefore shows source (2, 3).
  EXPECT_TRUE(WinGBitBlt(memory, 2, 1, 8, 6, surface.dc, 0, 0));
  Canvas8 canvas = GetDCCanvas(memory);
  EXPECT_EQ(canvas.GetPixel(2, 1), WinGSurface::Value(0, 0));
  EXPECT_EQ(canvas.GetPixel(4, 4), WinGSurface::Value(2, 3));
  EXPECT_EQ(canvas.GetPixel(1, 1), 0);
  // A blit into memory changes nothing on the display, so it must not ask for a repaint.
  EXPECT_FALSE(TheScreen().HasDirty());
  SelectObject(memory, old);
  DeleteObject(reinterpret_cast<HGDIOBJ>(target));
  DeleteDC(memory);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, WinGBlit, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TopDown" : "BottomUp"; });

// Colours are matched by value and not by index. Index 5 now means white and must arrive as 255,
// index 6 is nearest to the pure red at 249, and index 9 still equals the hardware entry and
// passes through unchanged.
TEST_F(WindowOnScreen, WinGBitBltTranslatesAColourTableThatIsNotTheHardwarePalette) {
  WinGSurface surface(4, 4, true);
  HDC dc = GetDC(window);
  BITMAPINFO info = surface.info;
  info.bmiColors[5] = RGBQUAD{255, 255, 255, 0};  // white
  info.bmiColors[6] = RGBQUAD{0, 0, 250, 0};      // nearly red
  void* bits = nullptr;
  HBITMAP other = WinGCreateBitmap(surface.dc, &info, &bits);
  HGDIOBJ previous = SelectObject(surface.dc, reinterpret_cast<HGDIOBJ>(other));
  auto* p = static_cast<std::uint8_t*>(bits);
  // The copied header is top-down, so the first bytes of the bitmap are the left end of its top
  // row.
  p[0] = 5;
  p[1] = 6;
  p[2] = 9;
  EXPECT_TRUE(WinGBitBlt(dc, 0, 0, 3, 1, surface.dc, 0, 0));
  EXPECT_EQ(TheScreen().At(10, 8), 255);
  EXPECT_EQ(TheScreen().At(11, 8), 249);
  EXPECT_EQ(TheScreen().At(12, 8), 9);
  SelectObject(surface.dc, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(other));
  ReleaseDC(window, dc);
}

TEST_F(WindowOnScreen, WinGBitBltRefusesWhatIsNotAWinGSource) {
  HDC dc = GetDC(window);
  HDC empty = WinGCreateDC();
  EXPECT_FALSE(WinGBitBlt(dc, 0, 0, 4, 4, dc, 0, 0)) << "a window DC has no bitmap";
  EXPECT_FALSE(WinGBitBlt(nullptr, 0, 0, 4, 4, empty, 0, 0));
  // No bitmap has been selected into this source, yet the call succeeds: an empty size is accepted
  // even where a real copy would have no picture to take.
  EXPECT_TRUE(WinGBitBlt(dc, 0, 0, 0, 0, empty, 0, 0)) << "nothing to copy is no failure";
  EXPECT_TRUE(ScreenRectIs(RECT{0, 0, 64, 48}, 7));
  DeleteDC(empty);
  ReleaseDC(window, dc);
}

// The snapshot protocol: a header with positive height asks for bottom-up rows.
class DibBitsOfTopDownSurface : public FreshScreen {
 protected:
  // kRow is the padded row length: 5 pixels round up to 8 bytes, which leaves 3 padding bytes per
  // row.
  static constexpr int kW = 5, kH = 3, kRow = 8;
  void SetUp() override {
    // The base class goes first, because the surface reads the screen's hardware palette while it
    // is being built.
    FreshScreen::SetUp();
    // Entry 200 differs from the hardware palette, so its colour shows whose table came back.
    surface = std::make_unique<WinGSurface>(kW, kH, true,
                                            [](BITMAPINFO& info) { info.bmiColors[200] = RGBQUAD{1, 2, 3, 0}; });
    screenDC = GetDC(nullptr);
    memory = CreateCompatibleDC(screenDC);
    SelectPalette(memory, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(memory);
    header.bmiHeader.biSize = 40;
    header.bmiHeader.biWidth = kW;
    header.bmiHeader.biHeight = kH;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 8;
    header.bmiHeader.biClrUsed = 256;
  }
  void TearDown() override {
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDC);
    surface.reset();
  }
  std::unique_ptr<WinGSurface> surface;
  HDC screenDC = nullptr;
  HDC memory = nullptr;
  BITMAPINFO header{};
};

TEST_F(DibBitsOfTopDownSurface, FirstCallCompletesTheHeaderAndColourTable) {
  // The surface bitmap is still selected into its WinG DC: reading it through another DC is fine.
  EXPECT_NE(GetDIBits(memory, surface->bitmap, 0, kH, nullptr, &header, DIB_RGB_COLORS), 0);
  EXPECT_EQ(header.bmiHeader.biSizeImage, static_cast<DWORD>(kRow * kH));
  // The colours must come from the bitmap's own table and not from the palette realized in the
  // memory DC. Entry 200 is the one where the two differ.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(header.bmiColors[i], surface->info.bmiColors[i]) << i;
  EXPECT_EQ(header.bmiColors[200], (RGBQUAD{1, 2, 3, 0}));
}

TEST_F(DibBitsOfTopDownSurface, SecondCallDeliversBottomUpRowsWithEqualValues) {
  ASSERT_NE(GetDIBits(memory, surface->bitmap, 0, kH, nullptr, &header, DIB_RGB_COLORS), 0);
  // The size comes from the first call, so the two calls must stay in this order. The filler 0xEE
  // is no picture value and not zero, so a byte that was left unwritten shows up.
  std::vector<std::uint8_t> rows(header.bmiHeader.biSizeImage, 0xEE);
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, 0, kH, rows.data(), &header, DIB_RGB_COLORS), kH);
  for (int r = 0; r < kH; ++r) {
    const int pictureRow = kH - 1 - r;  // first row in memory is the bottom row
    for (int x = 0; x < kW; ++x) EXPECT_EQ(rows[r * kRow + x], WinGSurface::Value(x, pictureRow)) << x << "," << r;
    for (int x = kW; x < kRow; ++x) EXPECT_EQ(rows[r * kRow + x], 0) << "padding";
  }
}

TEST_F(DibBitsOfTopDownSurface, TopDownRequestAndPartialScans) {
  header.bmiHeader.biHeight = -kH;
  std::vector<std::uint8_t> rows(kRow * kH, 0xEE);
  // Starting at row 1 of 3 leaves two rows, so a request for five delivers two. With a negative
  // height the rows count from the top: the buffer begins with picture row 1.
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, 1, 5, rows.data(), &header, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[0], WinGSurface::Value(0, 1));
  EXPECT_EQ(rows[kRow + 4], WinGSurface::Value(4, 2));
  EXPECT_EQ(rows[2 * kRow], 0xEE) << "nothing beyond the delivered rows";
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, kH, 1, rows.data(), &header, DIB_RGB_COLORS), 0);
}

// Each call has one bad argument and the rest valid. The bad headers are copies, so the good
// header is still intact for the later calls, and one look at the buffer at the end covers all of
// them.
TEST_F(DibBitsOfTopDownSurface, FailuresDeliverNothing) {
  std::vector<std::uint8_t> rows(kRow * kH, 0xEE);
  BITMAPINFO wrong = header;
  wrong.bmiHeader.biWidth = kW + 1;
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, 0, kH, rows.data(), &wrong, DIB_RGB_COLORS), 0);
  wrong = header;
  wrong.bmiHeader.biBitCount = 24;
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, 0, kH, rows.data(), &wrong, DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, 0, kH, rows.data(), &header, 7), 0);
  EXPECT_EQ(GetDIBits(memory, nullptr, 0, kH, rows.data(), &header, DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(nullptr, surface->bitmap, 0, kH, rows.data(), &header, DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(memory, surface->bitmap, 0, kH, rows.data(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(rows, std::vector<std::uint8_t>(kRow * kH, 0xEE));
}

TEST_F(DibBitsOfTopDownSurface, ZeroBitCountAsksForTheFormat) {
  BITMAPINFO query{};
  query.bmiHeader.biSize = 40;
  EXPECT_NE(GetDIBits(memory, surface->bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.bmiHeader.biWidth, kW);
  // The answer is a positive height although the surface is stored top-down, so the row order
  // inside the bitmap does not show here.
  EXPECT_EQ(query.bmiHeader.biHeight, kH);
  EXPECT_EQ(query.bmiHeader.biBitCount, 8);
  EXPECT_EQ(query.bmiHeader.biSizeImage, static_cast<DWORD>(kRow * kH));
}

TEST_F(FreshScreen, DeviceBitmapDibColoursAreTheHardwarePalette) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 8;
  EXPECT_NE(GetDIBits(dc, bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiColors[249], (RGBQUAD{0, 0, 255, 0}));
  EXPECT_EQ(info.bmiColors[9], (RGBQUAD{240, 202, 166, 0}));
  // With DIB_PAL_COLORS the colour table holds 16-bit palette indices instead of colours. Entry 77
  // is therefore at byte 154, and it is copied out with memcpy because the array is declared with
  // another type.
  EXPECT_NE(GetDIBits(dc, bitmap, 0, 2, nullptr, &info, DIB_PAL_COLORS), 0);
  WORD index = 0;
  std::memcpy(&index, reinterpret_cast<const BYTE*>(info.bmiColors) + 2 * 77, sizeof index);
  EXPECT_EQ(index, 77);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(dc);
}

}  // namespace

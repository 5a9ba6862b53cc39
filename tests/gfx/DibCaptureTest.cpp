/*
 * Captures bitmaps as packed DIBs and compares size, header fields and pixels with a pattern
 * computed from the coordinates. Sources are WinG surfaces in both row orders and a device bitmap;
 * handles that name no living bitmap must give null. The round-trip test then tiles a surface,
 * takes a snapshot and draws parts of it back, which must restore every byte. The fixture installs
 * a screen before each test, because a surface takes its colours from that screen's hardware
 * palette.
 */
#include "gfx/DibCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/Blitters.h"
#include "gfx/PackedDib.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/WinG.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

// A WinG surface selected into its own DC, its colour table the hardware palette.
class WinGSurface {
 public:
  // The header and colours must be complete before WinGCreateBitmap reads them. If no bitmap is
  // made, bits stays null, which a test can check before touching pixels.
  WinGSurface(int width, int height, bool topDown) {
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = BI_RGB;
    const auto& hardware = TheScreen().HardwarePalette();
    // Palette entries run red, green, blue while RGBQUAD starts with blue, so the channels are
    // reordered by position.
    for (int i = 0; i < 256; ++i) info.bmiColors[i] = RGBQUAD{hardware[i].peBlue, hardware[i].peGreen, hardware[i].peRed, 0};
    dc = WinGCreateDC();
    void* pixels = nullptr;
    bitmap = WinGCreateBitmap(dc, &info, &pixels);
    bits = static_cast<BYTE*>(pixels);
    old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  }
  ~WinGSurface() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(dc);
  }
  // A copy would release the same handles a second time.
  WinGSurface(const WinGSurface&) = delete;
  WinGSurface& operator=(const WinGSurface&) = delete;

  int Width() const { return info.bmiHeader.biWidth; }
  int Height() const { return std::abs(info.bmiHeader.biHeight); }
  // Rounds up to a multiple of four: 13 gives 16, 16 stays 16 and 1 gives 4.
  int RowBytes() const { return (Width() + 3) & ~3; }
  std::size_t Bytes() const { return static_cast<std::size_t>(RowBytes()) * Height(); }
  BYTE& At(int x, int y) {
    // y counts from the top in either order: in a bottom-up surface of 7 rows, y = 0 is stored row
    // 6.
    const int row = info.bmiHeader.biHeight < 0 ? y : Height() - 1 - y;
    return bits[static_cast<std::size_t>(row) * RowBytes() + x];
  }

  BITMAPINFO info{};
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  BYTE* bits = nullptr;
};

// Pixel (x, y) of a bottom-up packed DIB, y = 0 the top row.
BYTE DibAt(const BITMAPINFOHEADER* dib, int x, int y) {
  // Needs a positive biHeight. In a 13 by 7 DIB, pixel (2, 0) is byte 6 * 16 + 2 = 98.
  return DibBits(dib)[static_cast<std::size_t>(dib->biHeight - 1 - y) * DibRowBytes(dib) + x];
}

// Steps differ by direction, so shifted or swapped pixels show: (0, 0) gives 0, (1, 0) gives 8 and
// (0, 1) gives 14. Larger sums wrap at 256.
BYTE Pattern(int x, int y) { return static_cast<BYTE>(x * 7 + y * 13 + (x ^ y)); }

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallScreen(64, 48); }
};

class CaptureRowOrderTest : public CaptureTest, public ::testing::WithParamInterface<bool> {};

// Odd widths make the row padding show: 13 pixels are stored in 16 bytes.
TEST_P(CaptureRowOrderTest, GivesABottomUpDibWithTheSamePicture) {
  const bool topDown = GetParam();
  for (const int width : {13, 16, 1}) {
    SCOPED_TRACE(width);
    WinGSurface surface(width, 7, topDown);
    ASSERT_NE(surface.bits, nullptr);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < width; ++x) surface.At(x, y) = Pattern(x, y);

    PackedDibPtr dib(CaptureBitmapAsDib(surface.bitmap));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biSize, 40u);
    EXPECT_EQ(dib->biWidth, width);
    // Positive for a top-down source too: the capture turns the rows over instead of keeping the
    // sign.
    EXPECT_EQ(dib->biHeight, 7);
    EXPECT_EQ(dib->biPlanes, 1);
    EXPECT_EQ(dib->biBitCount, 8);
    EXPECT_EQ(dib->biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(dib->biClrUsed, 256u);
    EXPECT_EQ(dib->biSizeImage, static_cast<DWORD>(surface.RowBytes() * 7));
    // The pixels follow the 40-byte header and 256 four-byte colours, at 1064.
    EXPECT_EQ(DibBitsOffset(dib.get()), 40u + 4 * 256);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(DibAt(dib.get(), x, y), Pattern(x, y)) << "at " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(RowOrders, CaptureRowOrderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TopDown" : "BottomUp"; });

// A device bitmap keeps its rows top-down and word-padded (13 pixels in 14 bytes); the DIB pads to 16.
TEST_F(CaptureTest, DeviceBitmapComesOutWithDibRows) {
  WinGSurface source(13, 5, true);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) source.At(x, y) = Pattern(x, y);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP device = CreateCompatibleBitmap(screen, 13, 5);
  ASSERT_NE(device, nullptr);
  HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(device));
  ASSERT_TRUE(WinGBitBlt(memory, 0, 0, 13, 5, source.dc, 0, 0));
  // The bitmap leaves the DC before it is captured, and it must be out of it for the deletion
  // below to work.
  SelectObject(memory, old);

  PackedDibPtr dib(CaptureBitmapAsDib(device));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biHeight, 5);
  // 80 bytes; rows copied with their 14-byte spacing would give only 70.
  EXPECT_EQ(dib->biSizeImage, 16u * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(DibAt(dib.get(), x, y), Pattern(x, y)) << "at " << x << ", " << y;

  DeleteObject(reinterpret_cast<HGDIOBJ>(device));
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST_F(CaptureTest, WhatIsNoBitmapGivesNull) {
  EXPECT_EQ(CaptureBitmapAsDib(nullptr), nullptr);

  auto log = std::make_unique<LOGPALETTE>();
  log->palNumEntries = 1;
  HPALETTE palette = CreatePalette(log.get());
  ASSERT_NE(palette, nullptr);
  // This handle is live but names another kind of object, so being non-null and valid is not
  // enough for a capture.
  EXPECT_EQ(CaptureBitmapAsDib(reinterpret_cast<HBITMAP>(palette)), nullptr);
  DeleteObject(reinterpret_cast<HGDIOBJ>(palette));

  HBITMAP deleted;
  {
    WinGSurface surface(4, 4, true);
    // Only the handle value outlives the block; the destructor deletes the bitmap itself at the
    // closing brace.
    deleted = surface.bitmap;
  }
  EXPECT_EQ(CaptureBitmapAsDib(deleted), nullptr);
}

// The background set-up: tile the surface column by column, keep a snapshot, and erase from it.
class SnapshotRoundTripTest : public CaptureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SnapshotRoundTripTest, CopyingAnyRectangleBackChangesNothing) {
  WinGSurface surface(640, 480, GetParam());
  Image8 tile(212, 201, false);
  for (int y = 0; y < 201; ++y)
    for (int x = 0; x < 212; ++x) tile.At(x, y) = Pattern(x, y);
  for (int x = 0; x < 640 + 400; x += 200)
    for (int y = 0; y < 480 + 400; y += 200)
      CopyDibRect(&surface.info.bmiHeader, surface.bits, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                  &tile.header, tile.bits.data(), 0, 0, 640, 480);
  // Column 205 is covered by the first tile and then by the one placed at 200, so tile column 5
  // must be on top.
  ASSERT_EQ(surface.At(205, 3), tile.At(5, 3));

  // A changed serial would mean that the capture touched the palette the screen is showing.
  const std::uint64_t serial = TheScreen().PaletteSerial();
  PackedDibPtr snapshot(CaptureBitmapAsDib(surface.bitmap));
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(TheScreen().PaletteSerial(), serial) << "taking the snapshot changed the hardware palette";
  EXPECT_EQ(snapshot->biHeight, 480);
  EXPECT_EQ(snapshot->biSizeImage, 640u * 480);

  // Taken before any place is disturbed, as the reference for every round below.
  const std::vector<BYTE> tiled(surface.bits, surface.bits + surface.Bytes());
  // Sprite-sized places, places across each edge, one pixel, the whole surface and beyond it.
  const RECT places[] = {{100, 50, 189, 209}, {-10, -20, 79, 139}, {600, 400, 689, 559}, {0, 479, 640, 480},
                         {639, 0, 640, 480},  {321, 123, 322, 124}, {0, 0, 640, 480},   {-100, -100, 800, 600}};
  for (const RECT& r : places) {
    SCOPED_TRACE(testing::Message() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")");
    // Disturb the place first, so that a copy that writes nothing cannot pass.
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, 480); ++y)
      for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, 640); ++x) surface.At(x, y) ^= 0xFF;
    // Source and destination use the same point, so clipping moves both alike: (-10, -20) with 89
    // by 159 pixels becomes (0, 0) with 79 by 139.
    EXPECT_EQ(CopyDibRect(&surface.info.bmiHeader, surface.bits, r.left, r.top, snapshot.get(), DibBits(snapshot.get()),
                          r.left, r.top, static_cast<std::int16_t>(r.right - r.left),
                          static_cast<std::int16_t>(r.bottom - r.top)),
              1);
    // Comparing the whole surface also catches writes outside the place. Stopping at the first
    // difference ensures that each round starts from the intact tiling.
    ASSERT_TRUE(std::memcmp(surface.bits, tiled.data(), tiled.size()) == 0);
  }
}

INSTANTIATE_TEST_SUITE_P(RowOrders, SnapshotRoundTripTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TopDownSurface" : "BottomUpSurface"; });

}  // namespace

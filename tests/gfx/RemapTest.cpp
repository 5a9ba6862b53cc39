/*
 * Checks that remapping an 8-bit image to a palette replaces its colour table and rewrites its
 * pixel values to match. A pixel value is looked up in the old table and becomes the index of the
 * nearest palette colour. The new table may be longer or shorter than the old one, so the pixels
 * can shift within the block. After a remap the tests therefore read the block only through the
 * pointer they passed in or through the image.
 */
#include "gfx/DibRemap.h"

#include <gtest/gtest.h>

#include "gfx/DibImage.h"
#include "gfx/IdentityPalette.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

class RemapTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallScreen(64, 48); }
  // A palette of the given colours.
  static HPALETTE Palette(std::initializer_list<PALETTEENTRY> entries) {
    LOGPALETTE log;
    log.palNumEntries = static_cast<WORD>(entries.size());
    int i = 0;
    for (const auto& e : entries) log.palPalEntry[i++] = e;
    // The caller owns the handle and deletes it with DeleteObject.
    return CreatePalette(&log);
  }
};

Bytes Table(std::initializer_list<RGBQUAD> colors) {
  Bytes b;
  for (const RGBQUAD& c : colors) b.insert(b.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
  return b;
}

TEST_F(RemapTest, TenColourTileGrowsAndItsPixelsMoveUp984Bytes) {
  Bytes pixels(212 * 201);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i % 10);
  BITMAPINFOHEADER* dib = LoadFromBytes(Concat({InfoHeader(212, 201, 8, 0, 0, 10), ColorTable(10), pixels}));
  ASSERT_NE(dib, nullptr);
  CDibImage tile;
  tile.SetDib(dib);
  // Taken now, because dib may no longer point at the block once the palette is adopted.
  const std::size_t before = DibBitsOffset(dib);

  CIdentityPalette pal;
  for (int i = 1; i < 10; ++i) {  // entry 0 of the tile is black, already in the palette
    // Same colours as ColorTable(10). The nine land at 10 to 18, so tile value v gets palette
    // index 9 + v.
    const RGBQUAD c{static_cast<BYTE>(i), static_cast<BYTE>(2 * i), static_cast<BYTE>(3 * i), 0};
    pal.AddColor(&c, TRUE);
  }
  ASSERT_TRUE(pal.Create());
  tile.AdoptPalette(&pal);

  const BITMAPINFOHEADER* after = tile.GetHeader();
  EXPECT_EQ(after->biClrUsed, 256u);
  // 246 more table entries of 4 bytes: the pixels go from offset 80 to 1064.
  EXPECT_EQ(DibBitsOffset(after) - before, 984u);
  EXPECT_EQ(std::memcmp(tile.GetColorTable(), pal.GetColors(), 1024), 0);
  const BYTE* bits = tile.GetBits();
  // Goes over the whole picture, since a move that overwrote its own source might spoil only part
  // of it.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const BYTE want = pixels[i] == 0 ? 0 : static_cast<BYTE>(9 + pixels[i]);
    ASSERT_EQ(bits[i], want) << i;
  }
  FreePackedDib(tile.EditDib());
}

TEST_F(RemapTest, SameSizeTableMovesNothingAndBlackMapsToEntryZero) {
  Bytes pixels = {0, 1, 2, 3};
  BITMAPINFOHEADER* dib = LoadFromBytes(
      Concat({InfoHeader(4, 1, 8, 0, 0, 3), Table({{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}}), pixels}));
  ASSERT_NE(dib, nullptr);
  // Black twice in the palette: the lower index wins. Value 3 has no colour: it becomes 0.
  HPALETTE pal = Palette({{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}});
  ASSERT_NE(pal, nullptr);
  BITMAPINFOHEADER* p = dib;
  RemapDibToPalette(p, pal);
  EXPECT_EQ(DibBitsOffset(p), 40u + 12u);
  // Red, value 1, goes to 2; value 2 is a second black and goes to 0 like the first.
  EXPECT_EQ(Bytes(DibBits(p), DibBits(p) + 4), (Bytes{0, 2, 0, 0}));
  EXPECT_EQ(DibColors(p)[2], (RGBQUAD{0, 0, 255, 0}));
  FreePackedDib(p);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pal));
}

TEST_F(RemapTest, SmallerPaletteMovesThePixelsDown) {
  Bytes pixels = {3, 2, 1, 0, 0, 1, 2, 3};
  BITMAPINFOHEADER* p = LoadFromBytes(Concat({InfoHeader(4, 2, 8, 0, 0, 4), ColorTable(4), pixels}));
  ASSERT_NE(p, nullptr);
  HPALETTE pal = Palette({{0, 0, 0, 0}, {6, 4, 2, 0}});  // entry 1 is colour-table entry 2 exactly
  RemapDibToPalette(p, pal);
  EXPECT_EQ(p->biClrUsed, 2u);
  // 40 + 2 * 4; with four colours the pixels began at 56.
  EXPECT_EQ(DibBitsOffset(p), 48u);
  // Value 1, red 3 green 2 blue 1, is midway between black and entry 1, so its pixels at 2 and 5
  // are not asserted.
  const Bytes moved(DibBits(p), DibBits(p) + 8);
  EXPECT_EQ(moved[1], 1);  // value 2 holds the palette's entry 1 exactly
  EXPECT_EQ(moved[3], 0);  // black
  EXPECT_EQ(moved[7], 1);  // value 3, red 9 green 6 blue 3, lies nearest to entry 1
  EXPECT_EQ(DibColors(p)[1], (RGBQUAD{2, 4, 6, 0}));
  FreePackedDib(p);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pal));
}

TEST_F(RemapTest, NullPaletteOrImageChangesNothing) {
  const Bytes bytes = Concat({InfoHeader(4, 1, 8, 0, 0, 2), ColorTable(2), Bytes{1, 0, 1, 0}});
  BITMAPINFOHEADER* p = LoadFromBytes(bytes);
  ASSERT_NE(p, nullptr);
  // Copies the whole block, header and table included, to compare afterwards.
  const Bytes before(reinterpret_cast<BYTE*>(p), reinterpret_cast<BYTE*>(p) + DibBlockSize(p));
  BITMAPINFOHEADER* same = p;
  RemapDibToPalette(p, nullptr);
  EXPECT_EQ(p, same);
  EXPECT_EQ(Bytes(reinterpret_cast<BYTE*>(p), reinterpret_cast<BYTE*>(p) + DibBlockSize(p)), before);
  BITMAPINFOHEADER* none = nullptr;
  HPALETTE pal = Palette({{0, 0, 0, 0}});
  RemapDibToPalette(none, pal);
  EXPECT_EQ(none, nullptr);
  CDibImage img;
  img.SetDib(p);
  img.AdoptPalette(nullptr);
  EXPECT_EQ(img.GetHeader(), same);
  FreePackedDib(p);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pal));
}

}  // namespace

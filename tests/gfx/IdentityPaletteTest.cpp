/*
 * Checks how a 256-entry palette is built from fixed colours at both ends and added colours
 * between them. A test offers it single colours or whole 8-bit images, then reads back the used
 * count, the palette entries and the parallel RGBQUAD table. Index 10 is the first free one and
 * adding stops at 246, so 236 places go to whatever is offered first. The fixture builds the
 * images from bytes and owns their blocks until the test ends.
 */
#include "gfx/IdentityPalette.h"

#include <gtest/gtest.h>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

class IdentityPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallScreen(64, 48); }
  void TearDown() override {
    for (auto* dib : m_blocks) FreePackedDib(dib);
  }
  // An 8-bit image with the given colour table and pixels (one row per 4 pixels).
  CDibImage Image(const std::vector<RGBQUAD>& colors, const Bytes& pixels, int width, int height) {
    Bytes table;
    for (const RGBQUAD& c : colors) table.insert(table.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
    BITMAPINFOHEADER* dib =
        LoadFromBytes(Concat({InfoHeader(width, height, 8, 0, 0, static_cast<DWORD>(colors.size())), table, pixels}));
    // EXPECT and not ASSERT, because gtest's fatal assertions compile only in functions that
    // return void.
    EXPECT_NE(dib, nullptr);
    // TearDown frees this pointer, so a test must not let the image swap its block for another.
    m_blocks.push_back(dib);
    CDibImage img;
    img.SetDib(dib);
    return img;
  }
  static RGBQUAD Rgb(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }
  std::vector<BITMAPINFOHEADER*> m_blocks;
};

TEST_F(IdentityPaletteTest, NewPaletteHoldsTheStaticColoursAndBlackBetween) {
  CIdentityPalette pal;
  EXPECT_EQ(pal.GetUsedCount(), 10);
  const LOGPALETTE& log = pal.GetLogPalette();
  EXPECT_EQ(log.palVersion, 0x300);
  EXPECT_EQ(log.palNumEntries, 256);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(log.palPalEntry[i].peRed, kStaticColors[i].peRed) << i;
    EXPECT_EQ(log.palPalEntry[246 + i].peBlue, kStaticColors[10 + i].peBlue) << i;
  }
  for (int i = 10; i < 246; ++i) {
    EXPECT_EQ(log.palPalEntry[i], (PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE})) << i;
    EXPECT_EQ(pal.GetColors()[i], (RGBQUAD{0, 0, 0, 0})) << i;
  }
  EXPECT_EQ(pal.GetColors()[255].rgbRed, log.palPalEntry[255].peRed);
}

TEST_F(IdentityPaletteTest, AddColorReusesAppendsAndFills) {
  CIdentityPalette pal;
  const RGBQUAD black = Rgb(0, 0, 0);
  // With TRUE, a colour already present gives its own index, here 0, and nothing is added.
  EXPECT_EQ(pal.AddColor(&black, TRUE), 0);
  EXPECT_EQ(pal.GetUsedCount(), 10);

  const RGBQUAD teal = Rgb(1, 128, 129);
  // An append returns the new used count, not the index: teal lands at 10 and the result is 11. A
  // later reuse returns the index itself, 10.
  EXPECT_EQ(pal.AddColor(&teal, TRUE), 11);
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[10], (PALETTEENTRY{1, 128, 129, PC_NOCOLLAPSE}));
  EXPECT_EQ(pal.GetColors()[10], teal);
  EXPECT_EQ(pal.AddColor(&teal, TRUE), 10);
  EXPECT_EQ(pal.AddColor(&teal, FALSE), 12);  // a second entry of the same colour

  // Starts at count 12, so the red values run from 12 to 245 and the last free entry, 245, is
  // filled.
  while (pal.GetUsedCount() < 246) {
    const RGBQUAD c = Rgb(static_cast<BYTE>(pal.GetUsedCount()), 7, 7);
    pal.AddColor(&c, FALSE);
  }
  EXPECT_EQ(pal.AddColor(&teal, TRUE), -1);  // full: refused before any search
  const RGBQUAD fresh = Rgb(250, 1, 2);
  EXPECT_EQ(pal.AddColor(&fresh, FALSE), -1);
  EXPECT_EQ(pal.GetUsedCount(), 246);
}

TEST_F(IdentityPaletteTest, MergeByUseOffersTheMostUsedFirstLowerValueOnTies) {
  CIdentityPalette pal;
  // Four colours; use counts: value 2 x3, value 1 x2, value 3 x2, value 0 x1.
  const std::vector<RGBQUAD> colors = {Rgb(11, 0, 0), Rgb(22, 0, 0), Rgb(33, 0, 0), Rgb(44, 0, 0)};
  CDibImage img = Image(colors, Bytes{2, 2, 2, 1, 1, 3, 3, 0}, 4, 2);
  // The order is value 2, 1, 3, 0: values 1 and 3 tie at two uses and 1 goes first.
  pal.MergeColors(&img, TRUE, TRUE);
  EXPECT_EQ(pal.GetUsedCount(), 14);
  const PALETTEENTRY* e = pal.GetLogPalette().palPalEntry;
  EXPECT_EQ(e[10].peRed, 33);
  EXPECT_EQ(e[11].peRed, 22);
  EXPECT_EQ(e[12].peRed, 44);
  EXPECT_EQ(e[13].peRed, 11);
}

TEST_F(IdentityPaletteTest, MergeByUseCountsAtFullWidth) {
  CIdentityPalette pal;
  // 40,000 pixels of value 1 outrank 300 of value 0: the count passes 32,767.
  Bytes pixels(200 * 202, 1);
  // Leaves 40,400 - 300 = 40,100 pixels of value 1, which a signed 16-bit count would hold as
  // -25,436 and rank last.
  std::fill(pixels.begin(), pixels.begin() + 300, 0);
  CDibImage img = Image({Rgb(5, 5, 5), Rgb(6, 6, 6)}, pixels, 200, 202);
  pal.MergeColors(&img, TRUE, TRUE);
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[10].peRed, 6);
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[11].peRed, 5);
}

TEST_F(IdentityPaletteTest, MergeByUseOfTheStarDotAddsEntryZeroOnce) {
  CIdentityPalette pal;
  CDibImage dot = Image({Rgb(255, 255, 254), Rgb(0, 0, 0)}, Bytes{0, 0, 0, 0}, 1, 1);
  pal.MergeColors(&dot, TRUE, TRUE);
  // Entry 1 is black, which the palette already has at 0, so only the near-white entry 0 takes a
  // new place: 10 + 1 = 11.
  EXPECT_EQ(pal.GetUsedCount(), 11);
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[10].peBlue, 254);
}

TEST_F(IdentityPaletteTest, MergeByUseSkipsValuesWithoutAColour) {
  CIdentityPalette pal;
  // Value 9 is the most used, but the table has two entries: nothing past the table is read.
  CDibImage img = Image({Rgb(1, 2, 3), Rgb(4, 5, 6)}, Bytes{9, 9, 9, 1}, 4, 1);
  pal.MergeColors(&img, TRUE, TRUE);
  // Value 0 has no pixels but still gets a place, after value 1 with its single use.
  EXPECT_EQ(pal.GetUsedCount(), 12);
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[10].peRed, 4);
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[11].peRed, 1);
}

TEST_F(IdentityPaletteTest, MergeInTableOrderOffersEveryEntry) {
  CIdentityPalette pal;
  std::vector<RGBQUAD> colors;
  for (int i = 0; i < 256; ++i) colors.push_back(Rgb(static_cast<BYTE>(i), 1, 2));
  CDibImage img = Image(colors, Bytes{0, 0, 0, 0}, 4, 1);
  img.EditDib()->biClrUsed = 0;  // the 256 entries are implied
  pal.MergeColors(&img, FALSE, FALSE);
  EXPECT_EQ(pal.GetUsedCount(), 246);  // 236 taken, the rest refused
  // Table entry i goes to 10 + i, so the last one taken is 235, at 245.
  EXPECT_EQ(pal.GetLogPalette().palPalEntry[245].peRed, 235);
}

TEST_F(IdentityPaletteTest, CreateAndCopyColorTable) {
  CIdentityPalette pal;
  const RGBQUAD c = Rgb(10, 20, 30);
  pal.AddColor(&c, TRUE);
  ASSERT_TRUE(pal.Create());
  ASSERT_NE(static_cast<HPALETTE>(pal), nullptr);
  PALETTEENTRY e{};
  // Reads from the GDI palette object and not from the class, which shows that Create passed the
  // entries on.
  ASSERT_EQ(GetPaletteEntries(pal, 10, 1, &e), 1u);
  EXPECT_EQ(e.peGreen, 20);
  RGBQUAD table[256];
  pal.CopyColorTable(table, 256);
  EXPECT_EQ(table[10], c);
  EXPECT_EQ(std::memcmp(table, pal.GetColors(), sizeof table), 0);
}

}  // namespace

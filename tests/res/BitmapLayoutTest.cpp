// Every bitmap has the size, depth, colour count and image size the engine
// expects, in the packed layout (info header, BI_RGB, bottom-up, no file header).
#include <cstring>

#include "tests/res/ResourceFixture.h"

namespace {

struct Expected {
  const char* what;
  // Covers the ids first to first + count - 1, so one row can describe all 30 frames of an
  // animation.
  int first, count;
  int width, height;
  DWORD clrUsed;     // as stored
  // Differs from clrUsed where the header stores 0: at 8 bits per pixel that stands for the full
  // table of 256 entries, all of which are in the resource.
  int tableEntries;  // entries actually present
  bool sizeImageSet;
};
void PrintTo(const Expected& v, std::ostream* os) { *os << v.what; }

const Expected kBitmaps[] = {
    {"night-sky tile", kBitmapNightSky, 1, 212, 201, 10, 10, false},
    {"banner", kBitmapBanner, 1, 131, 69, 60, 60, false},
    {"star dot", kBitmapStarDot, 1, 1, 1, 2, 2, false},
    {"burst-star frames", kBitmapBurstFirst, kAnimationFrames, 21, 20, 0, 256, true},
    {"character frames", kBitmapGlimmetFirst, kAnimationFrames, 89, 159, 0, 256, true},
};

class BitmapLayoutTest : public ProgramResourcesTest, public ::testing::WithParamInterface<Expected> {};

TEST_P(BitmapLayoutTest, HeaderAndSizeMatchTheTable) {
  const Expected& e = GetParam();
  for (int id = e.first; id < e.first + e.count; ++id) {
    SCOPED_TRACE(id);
    const auto bytes = Bytes(RT_BITMAP, id);
    // Must stop the test here, since the header copy below reads 40 bytes whatever the resource
    // holds.
    ASSERT_GE(bytes.size(), 40u);
    ASSERT_FALSE(bytes[0] == 'B' && bytes[1] == 'M') << "resources carry no file header";
    BITMAPINFOHEADER h;
    // Copied rather than cast, because the resource bytes need not be aligned for the struct.
    std::memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, e.width);
    EXPECT_EQ(h.biHeight, e.height) << "positive: bottom-up";
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biClrUsed, e.clrUsed);
    // Rows are padded to a multiple of 4 bytes: width 21 gives 24, 89 gives 92, 1 gives 4, and 212
    // stays 212.
    const std::size_t rowBytes = (static_cast<std::size_t>(e.width) + 3) / 4 * 4;
    EXPECT_EQ(h.biSizeImage, e.sizeImageSet ? rowBytes * e.height : 0u);
    // Header, 4 bytes per table entry, then the rows, with nothing after them. The star dot has 40
    // + 4 * 2 + 4 = 52 bytes.
    EXPECT_EQ(bytes.size(), 40 + 4 * static_cast<std::size_t>(e.tableEntries) + rowBytes * e.height);
    for (int i = 0; i < e.tableEntries; ++i) EXPECT_EQ(bytes[40 + 4 * i + 3], 0) << "reserved byte of entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, BitmapLayoutTest, ::testing::ValuesIn(kBitmaps),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // Test names may hold only letters, digits and underscores, so
                           // "night-sky tile" becomes "nightskytile". The shortened names must
                           // still differ from each other.
                           std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                           return name;
                         });

TEST_F(ProgramResourcesTest, StarDotIsOneWhitePixelWithBlackSecond) {
  const DibView dot = Bitmap(kBitmapStarDot);
  ASSERT_EQ(dot.colours.size(), 2u);
  EXPECT_EQ(ColourOf(dot, 0), Rgb(255, 255, 255));
  EXPECT_EQ(ColourOf(dot, 1), Rgb(0, 0, 0));
  EXPECT_EQ(dot.Index(0, 0), 0);
}

TEST_F(ProgramResourcesTest, RowPaddingIsZero) {
  // Pad bytes are never shown, but the copy loops read whole rows: keep them clean.
  for (int id : {kBitmapGlimmetFirst, kBitmapBurstFirst, kBitmapBanner, kBitmapStarDot}) {
    const DibView dib = Bitmap(id);
    const int rowBytes = dib.RowBytes(8);
    for (int row = 0; row < dib.height; ++row) {
      // Starts just past the last visible pixel: the banner has 1 pad byte in each row (131 to
      // 132), the star dot 3.
      for (int x = dib.width; x < rowBytes; ++x) EXPECT_EQ(dib.pixels[static_cast<std::size_t>(row * rowBytes + x)], 0) << id;
    }
  }
}

}  // namespace

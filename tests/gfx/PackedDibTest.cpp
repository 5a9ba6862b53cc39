/*
 * Feeds the packed-DIB loader byte streams made in memory and checks the block it returns: a
 * 40-byte header, then the colour data, then the pixel rows. The first test fixes the size rules
 * for rows and colour counts that later expectations lean on. After it come accepted header forms,
 * a table of inputs that must give null, RLE8 decoding through the loader and directly, and last
 * loading by name from files or resources. Loaded blocks are held by PackedDibPtr or freed with
 * FreePackedDib.
 */
#include "gfx/PackedDib.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tests/gfx/DibTestSupport.h"

namespace {

const BYTE* Pixels(const BITMAPINFOHEADER* dib) { return DibBits(dib); }

// Rows are padded to a multiple of 4 bytes, counted from bits: 3 pixels of 24 bits are 9 bytes,
// padded to 12, and 33 pixels of 1 bit need 5 bytes, padded to 8.
TEST(DibRulesTest, RowBytesAndColorCount) {
  BITMAPINFOHEADER h{};
  h.biBitCount = 8;
  for (auto [width, bytes] : {std::pair{89, 92}, {21, 24}, {131, 132}, {212, 212}, {1, 4}}) {
    h.biWidth = width;
    EXPECT_EQ(DibRowBytes(&h), bytes) << width;
  }
  h.biWidth = 3;
  h.biBitCount = 24;
  EXPECT_EQ(DibRowBytes(&h), 12);
  h.biBitCount = 1;
  h.biWidth = 33;
  EXPECT_EQ(DibRowBytes(&h), 8);

  h.biBitCount = 8;
  EXPECT_EQ(DibColorCount(&h), 256u);
  h.biClrUsed = 10;
  EXPECT_EQ(DibColorCount(&h), 10u);
  // Back to 0 so that the bit depth alone decides: 2 to the power of the depth for 4 and 8 bits,
  // none for 24.
  h.biClrUsed = 0;
  h.biBitCount = 24;
  EXPECT_EQ(DibColorCount(&h), 0u);
  h.biBitCount = 4;
  EXPECT_EQ(DibColorCount(&h), 16u);
}

TEST(LoadPackedDibTest, ResourceLikeDibFillsColorCountAndImageSize) {
  // The tile's form: no file header, biClrUsed 10, biSizeImage 0.
  Bytes pixels(212 * 201);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i % 10);
  PackedDibPtr dib(LoadFromBytes(Concat({InfoHeader(212, 201, 8, 0, 0, 10), ColorTable(10), pixels})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biSize, 40u);
  EXPECT_EQ(dib->biClrUsed, 10u);
  EXPECT_EQ(dib->biSizeImage, 42612u);
  EXPECT_EQ(DibColors(dib.get())[7], (RGBQUAD{7, 14, 21, 0}));
  EXPECT_EQ(0, std::memcmp(Pixels(dib.get()), pixels.data(), pixels.size()));
}

TEST(LoadPackedDibTest, EightBitsWithNoColorCountTakes256Entries) {
  Bytes pixels(4 * 2, 0xAB);
  PackedDibPtr dib(LoadFromBytes(Concat({InfoHeader(3, 2, 8), ColorTable(256), pixels})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biClrUsed, 256u);
  EXPECT_EQ(DibBitsOffset(dib.get()), 40u + 1024u);
  // Rows are 4 bytes for 3 pixels, so byte 5 is the second pixel of the second stored row.
  EXPECT_EQ(Pixels(dib.get())[5], 0xAB);
}

TEST(LoadPackedDibTest, TrueColourHasNoColorTable) {
  Bytes pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  PackedDibPtr dib(LoadFromBytes(Concat({InfoHeader(2, 2, 24), pixels})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biClrUsed, 0u);
  EXPECT_EQ(dib->biSizeImage, 16u);
  EXPECT_EQ(Pixels(dib.get())[8], 7);
}

TEST(LoadPackedDibTest, StreamWithoutFileHeaderIsReadFromItsOwnPosition) {
  // The 14-byte probe is read and then read again as the start of the header.
  Bytes pixels = {9, 8, 7, 0};
  const Bytes bytes = Concat({Bytes{0xEE, 0xEE, 0xEE}, InfoHeader(3, 1, 8, 0, 0, 2), ColorTable(2), pixels});
  MemoryStream stream(bytes);
  // The header starts at 3, so after the probe the loader must go back to 3 and not to 0, where
  // the 0xEE bytes would be taken for the header size.
  ASSERT_TRUE(stream.Seek(3, ByteStream::Origin::Begin));
  PackedDibPtr dib(LoadPackedDib(stream));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 3);
  EXPECT_EQ(Pixels(dib.get())[0], 9);
}

TEST(LoadPackedDibTest, FileHeaderOffsetFindsThePixels) {
  const Bytes gap(6, 0x55);
  const Bytes pixels = {1, 2, 3, 0};
  // The offset counts from the file header: 14 + 40 + 8 for the table + 6 of gap = 68. Pixels read
  // straight after the table would come out as 0x55.
  PackedDibPtr dib(LoadFromBytes(
      Concat({FileHeader(14 + 40 + 8 + 6), InfoHeader(3, 1, 8, 0, 0, 2), ColorTable(2), gap, pixels})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(Pixels(dib.get())[0], 1);
  EXPECT_EQ(Pixels(dib.get())[2], 3);
}

TEST(LoadPackedDibTest, FileHeaderOffsetZeroTakesPixelsAfterTheTable) {
  const Bytes pixels = {4, 5, 6, 0};
  PackedDibPtr dib(LoadFromBytes(Concat({FileHeader(0), InfoHeader(3, 1, 8, 0, 0, 2), ColorTable(2), pixels})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(Pixels(dib.get())[1], 5);
}

// The 12-byte header form: a 32-bit size, then 16-bit width, height, planes and bit count. The
// casts keep the bit pattern, so a height of -2 is stored as 0xFFFE.
Bytes CoreHeader(std::int16_t width, std::int16_t height, std::uint16_t bits) {
  Bytes b(12, 0);
  Put32(b, 0, 12);
  Put16(b, 4, static_cast<std::uint16_t>(width));
  Put16(b, 6, static_cast<std::uint16_t>(height));
  Put16(b, 8, 1);
  Put16(b, 10, bits);
  return b;
}

TEST(LoadPackedDibTest, CoreHeaderBecomesInfoHeaderWithWidenedTable) {
  // A 1-bit 8 x 2 picture: two triples, then two rows of 4 bytes.
  const Bytes triples = {10, 20, 30, 40, 50, 60};
  const Bytes pixels = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  // Enough bytes after the header for the 40-byte read.
  const Bytes tail(30, 0);
  // Without the tail the stream has 12 + 6 + 8 = 26 bytes, too few for a fixed 40-byte read. The
  // triples start at offset 12, inside what that read covers.
  PackedDibPtr dib(LoadFromBytes(Concat({CoreHeader(8, -2, 1), triples, pixels, tail})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biSize, 40u);
  EXPECT_EQ(dib->biWidth, 8);
  EXPECT_EQ(dib->biHeight, -2);  // sign-extended
  EXPECT_EQ(dib->biPlanes, 1);
  EXPECT_EQ(dib->biBitCount, 1);
  EXPECT_EQ(dib->biCompression, 0u);
  EXPECT_EQ(dib->biSizeImage, 8u);
  EXPECT_EQ(dib->biXPelsPerMeter, 0);
  EXPECT_EQ(dib->biClrUsed, 2u);
  EXPECT_EQ(dib->biClrImportant, 0u);
  EXPECT_EQ(DibColors(dib.get())[0], (RGBQUAD{10, 20, 30, 0}));
  EXPECT_EQ(DibColors(dib.get())[1], (RGBQUAD{40, 50, 60, 0}));
  EXPECT_EQ(Pixels(dib.get())[0], 0xF0);
  EXPECT_EQ(Pixels(dib.get())[4], 0x0F);
}

TEST(LoadPackedDibTest, CoreHeaderWithLessThanFortyBytesLeftIsRefused) {
  EXPECT_EQ(LoadFromBytes(Concat({CoreHeader(1, 1, 8), Bytes(20, 0)})), nullptr);
}

TEST(LoadPackedDibTest, LongerHeadersKeepTheirTableAfterTheWholeHeader) {
  Bytes v4 = InfoHeader(3, 1, 8, 0, 0, 2);
  Put32(v4, 0, 108);
  v4.resize(108, 0x77);  // colour-space fields, never read as colours
  const Bytes pixels = {1, 0, 1, 0};
  PackedDibPtr dib(LoadFromBytes(Concat({v4, ColorTable(2), pixels})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biSize, 40u);
  // A table taken from offset 40 instead of 108 would show 0x77 here. The returned block keeps
  // only a 40-byte header.
  EXPECT_EQ(DibColors(dib.get())[1], (RGBQUAD{1, 2, 3, 0}));
  EXPECT_EQ(Pixels(dib.get())[0], 1);
}

// Hostile or broken headers: each gives a null result.
struct HostileCase {
  const char* what;
  Bytes bytes;
};

Bytes WithField32(Bytes b, std::size_t at, std::uint32_t v) {
  Put32(b, at, v);
  return b;
}

std::vector<HostileCase> HostileCases() {
  const Bytes table2 = ColorTable(2);
  const Bytes row(4, 1);
  // A 3 x 1 header at 8 bits with two colours loads from this table and row, so a case that alters
  // one field of it tests that field alone.
  auto dib = [&](Bytes header) { return Concat({header, table2, row}); };
  // Some of the limits in numbers: 0x7FFFFFFF pixels of 32 bits are 68,719,476,704 bits, which
  // wraps to -32 in 32-bit arithmetic; 30000 x 30000 at 8 bits is 900,000,000 bytes; INT_MIN has
  // no positive counterpart in an int; the 16 x 16 cases at 8 bits claim 256 bytes of rows and
  // bring 4.
  return {
      {"empty", {}},
      {"shorter than the probe", Bytes(13, 0)},
      {"shorter than the header", Bytes(39, 0)},
      {"zero width", dib(InfoHeader(0, 1, 8, 0, 0, 2))},
      {"negative width", dib(InfoHeader(-3, 1, 8, 0, 0, 2))},
      {"zero height", dib(InfoHeader(3, 0, 8, 0, 0, 2))},
      {"height INT_MIN", dib(InfoHeader(3, INT_MIN, 8, 0, 0, 2))},
      {"bit count 30000", dib(InfoHeader(3, 1, 30000, 0, 0, 2))},
      {"bit count 0", dib(InfoHeader(3, 1, 0, 0, 0, 2))},
      {"257 colours at 8 bits", dib(InfoHeader(3, 1, 8, 0, 0, 257))},
      {"3 colours at 1 bit", dib(InfoHeader(3, 1, 1, 0, 0, 3))},
      {"huge colour count", dib(InfoHeader(3, 1, 8, 0, 0, 305402420))},
      {"pixel array over the cap", dib(InfoHeader(30000, 30000, 8, 0, 0, 2))},
      {"width times depth overflows 32 bits", dib(InfoHeader(0x7FFFFFFF, 1, 32))},
      {"header size 8", dib(WithField32(InfoHeader(3, 1, 8, 0, 0, 2), 0, 8))},
      {"header size beyond any format", dib(WithField32(InfoHeader(3, 1, 8, 0, 0, 2), 0, 0x7FFFFFFF))},
      {"top-down RLE8", dib(InfoHeader(3, -1, 8, BI_RLE8, 4, 2))},
      {"RLE8 at 4 bits", dib(InfoHeader(3, 1, 4, BI_RLE8, 4, 2))},
      {"RLE8 size over the cap", dib(InfoHeader(3, 1, 8, BI_RLE8, 0x7FFFFFFF, 2))},
      {"colour table cut short", Concat({InfoHeader(3, 1, 8, 0, 0, 2), Bytes(6, 0)})},
      {"pixels cut short", Concat({InfoHeader(3, 2, 8, 0, 0, 2), table2, row})},
      {"bfOffBits past the end", Concat({FileHeader(1000), InfoHeader(3, 1, 8, 0, 0, 2), table2, row})},
      // Compressions the loader does not decode: passed through, their blocks would be
      // shorter than the rows they claim (16 x 16 with 4 pixel bytes).
      {"RLE4", Concat({InfoHeader(16, 16, 8, BI_RLE4, 4, 2), table2, row})},
      {"RLE4 at 4 bits", Concat({InfoHeader(16, 16, 4, BI_RLE4, 4, 2), table2, row})},
      {"JPEG", Concat({InfoHeader(16, 16, 8, 4, 4, 2), table2, row})},
      {"PNG", Concat({InfoHeader(16, 16, 8, 5, 4, 2), table2, row})},
      {"compression beyond any format", Concat({InfoHeader(16, 16, 8, 0x7FFFFFFF, 4, 2), table2, row})},
      {"bit fields at 8 bits", dib(InfoHeader(3, 1, 8, BI_BITFIELDS, 0, 2))},
      {"bit fields at 24 bits", Concat({InfoHeader(1, 1, 24, BI_BITFIELDS, 0, 0), Bytes(12, 0xFF), row})},
      {"bfOffBits past the end of an RLE8 stream",
       Concat({FileHeader(1000), InfoHeader(3, 1, 8, BI_RLE8, 4, 2), table2, Bytes{3, 1, 0, 1}})},
  };
}

TEST(LoadPackedDibTest, HostileHeadersAreRefused) {
  for (const HostileCase& c : HostileCases()) {
    BITMAPINFOHEADER* dib = LoadFromBytes(c.bytes);
    EXPECT_EQ(dib, nullptr) << c.what;
    // Null when the case passes; otherwise this frees the block that should not have been
    // returned.
    FreePackedDib(dib);
  }
}

// The compressions the loader keeps: every block it returns holds all its rows,
// whatever size the source claimed for them.
TEST(LoadPackedDibTest, KeptCompressionsComeBackWithAllTheirRows) {
  // Red, green and blue masks as little-endian 32-bit values: 0xF800, 0x07E0, 0x001F here and
  // 0xFF0000, 0xFF00, 0xFF below. They stand where a colour table would.
  const Bytes masks16 = Concat({Bytes{0x00, 0xF8, 0, 0}, Bytes{0xE0, 0x07, 0, 0}, Bytes{0x1F, 0, 0, 0}});
  const Bytes masks32 = Concat({Bytes{0, 0, 0xFF, 0}, Bytes{0, 0xFF, 0, 0}, Bytes{0xFF, 0, 0, 0}});
  struct Case {
    const char* what;
    Bytes bytes;
    // Expected in the returned header, which can differ from the source: the RLE8 case comes back
    // as BI_RGB because the loader has decoded it.
    DWORD compression;
  } cases[] = {
      {"uncompressed, size claimed short", Concat({InfoHeader(16, 16, 8, BI_RGB, 4, 2), ColorTable(2), Bytes(256, 1)}),
       BI_RGB},
      {"16-bit bit fields", Concat({InfoHeader(3, 2, 16, BI_BITFIELDS, 0, 0), masks16, Bytes(16, 2)}), BI_BITFIELDS},
      {"32-bit bit fields, size claimed short",
       Concat({InfoHeader(3, 2, 32, BI_BITFIELDS, 4, 0), masks32, Bytes(24, 3)}), BI_BITFIELDS},
      {"RLE8, size of the stream", Concat({InfoHeader(16, 16, 8, BI_RLE8, 4, 2), ColorTable(2), Bytes{16, 1, 0, 1}}),
       BI_RGB},
  };
  for (const Case& c : cases) {
    PackedDibPtr dib(LoadFromBytes(c.bytes));
    ASSERT_TRUE(dib) << c.what;
    EXPECT_EQ(dib->biCompression, c.compression) << c.what;
    // The size must follow from the picture's shape and not from the claim: the first case claims
    // 4 and has to report 16 * 16 = 256.
    EXPECT_EQ(static_cast<std::int64_t>(dib->biSizeImage), DibRowBytes(dib.get()) * std::abs(dib->biHeight))
        << c.what;
  }
}

// RLE8 streams decoded by the loader, given as picture rows (bottom-up in the stream).
TEST(Rle8Test, EscapesOddRunsAndDeltasDecode) {
  // 6 x 3, rows of 8 bytes. Stream rows start at the bottom row.
  const Bytes rle = {
      3, 7,                 // run: 7 7 7
      0, 3, 1, 2, 3, 0,     // absolute run of 3 with its pad byte
      0, 0,                 // end of line (row complete at 6)
      2, 9,                 // 9 9, then end of line early: the rest of the row is skipped
      0, 0,
      0, 2, 3, 0,           // delta: 3 columns right on the top row
      1, 5,                 // 5 at column 3
      0, 1,                 // end of bitmap
  };
  PackedDibPtr dib(LoadFromBytes(Concat({InfoHeader(6, 3, 8, BI_RLE8, static_cast<DWORD>(rle.size()), 2),
                                         ColorTable(2), rle})));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biCompression, BI_RGB);
  EXPECT_EQ(dib->biSizeImage, 24u);
  const Bytes expected = {7, 7, 7, 1, 2, 3, 0, 0,   // bottom row
                          9, 9, 0, 0, 0, 0, 0, 0,   // skipped bytes are 0
                          0, 0, 0, 5, 0, 0, 0, 0};  // top row
  // Compares the padding too. The loader has to hand over cleared memory, since the decoder does
  // not write the bytes it skips.
  EXPECT_EQ(Bytes(Pixels(dib.get()), Pixels(dib.get()) + 24), expected);
}

TEST(Rle8Test, DeltaMovesRowsAndColumns) {
  const Bytes rle = {0, 2, 2, 1, 1, 4, 0, 1};  // delta (2, 1), then one 4
  BITMAPINFOHEADER h{};
  h.biWidth = 4;
  h.biHeight = 2;
  h.biBitCount = 8;
  Bytes out(8, 0xCC);
  // The write position is row 1 * 4 + column 2 = 6, so only that byte changes.
  ExpandRle8(&h, out, rle);
  // The decoder itself leaves skipped bytes alone.
  EXPECT_EQ(out, (Bytes{0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 4, 0xCC}));
}

// The output is exactly two rows of 4. An absolute run that does not fit the output or the input
// writes nothing: after 7 7 7 five bytes are free, and the run of 9 leaves them 0. In the last
// case the run of 6 spills into the second row, yet the end of line goes to index 4, the start of
// that row, so the 2 overwrites a 1 there.
TEST(Rle8Test, StreamsThatOverrunStopAtTheEdge) {
  BITMAPINFOHEADER h{};
  h.biWidth = 4;
  h.biHeight = 2;
  h.biBitCount = 8;
  struct Case {
    const char* what;
    Bytes rle;
    Bytes expected;
  } cases[] = {
      {"encoded run past the end", {4, 1, 4, 2, 4, 3}, {1, 1, 1, 1, 2, 2, 2, 2}},
      {"absolute run past the end", {0, 3, 7, 7, 7, 0, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, {7, 7, 7, 0, 0, 0, 0, 0}},
      {"absolute run past the input", {0, 9, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"delta far past the end", {0, 2, 255, 255, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"truncated delta", {1, 3, 0, 2, 1}, {3, 0, 0, 0, 0, 0, 0, 0}},
      {"end of lines past the end", {0, 0, 0, 0, 0, 0, 0, 0, 1, 6}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"run past its row then end of line", {6, 1, 0, 0, 1, 2}, {1, 1, 1, 1, 2, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes out(8, 0);
    const std::size_t used = ExpandRle8(&h, out, c.rle);
    EXPECT_LE(used, c.rle.size()) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// Runs its tests in a temporary directory made current, so that bare names such as sky.bmp resolve
// there, and clears the resources before and after.
class LoadByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResources();
    m_dir = std::filesystem::temp_directory_path() / ("zumbly-dib-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
  }
  void TearDown() override {
    // Going back first keeps the process out of a deleted directory, where the next SetUp's
    // current_path() would throw.
    std::filesystem::current_path(m_oldCwd);
    std::filesystem::remove_all(m_dir);
    ClearResources();
  }
  // One row of 4 bytes. The value may lie past the two-entry table, as 2 to 5 do, because the
  // loader does not check pixels against the table.
  static Bytes OnePixel(BYTE value) { return Concat({InfoHeader(1, 1, 8, 0, 0, 2), ColorTable(2), Bytes{value, 0, 0, 0}}); }
  void WriteFile(const std::string& name, const Bytes& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(m_dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
  }
  static BYTE FirstPixel(const ResName& name) {
    PackedDibPtr dib(LoadPackedDib(name));
    // 0xFF stands for a failed load, so test pixels must use other values.
    return dib ? DibBits(dib.get())[0] : 0xFF;
  }
  std::filesystem::path m_dir;
  std::filesystem::path m_oldCwd;
};

TEST_F(LoadByNameTest, FileWinsOverResourceOfTheSameName) {
  // Static, so the bytes outlive the test body and last until TearDown clears the resources.
  static const Bytes resource = OnePixel(1);
  RegisterResource(RT_BITMAP, "sky.bmp", resource);
  WriteFile("sky.bmp", OnePixel(2));
  EXPECT_EQ(FirstPixel("sky.bmp"), 2);
}

TEST_F(LoadByNameTest, TextThatIsNoFileFindsTheNamedResource) {
  static const Bytes resource = OnePixel(3);
  RegisterResource(RT_BITMAP, "STARS", resource);
  // Registered as STARS and asked for as stars: resource names match without regard to case.
  EXPECT_EQ(FirstPixel("stars"), 3);
}

TEST_F(LoadByNameTest, NumberIsNeverTriedAsAFile) {
  WriteFile("113", OnePixel(4));
  // The file 113 exists but a numeric name skips it, so the result is null until the resource is
  // registered.
  EXPECT_EQ(LoadPackedDib(113), nullptr);
  static const Bytes resource = OnePixel(5);
  RegisterResource(RT_BITMAP, 113, resource);
  EXPECT_EQ(FirstPixel(113), 5);
}

TEST_F(LoadByNameTest, NothingByThatNameIsNull) {
  EXPECT_EQ(LoadPackedDib("missing.bmp"), nullptr);
  EXPECT_EQ(LoadPackedDib(999), nullptr);
}

}  // namespace

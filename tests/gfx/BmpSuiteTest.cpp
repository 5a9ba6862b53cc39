// The public BMP test suite: good 8-bit pictures decode to the reference
// decodings, bad ones are refused or decoded within their blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/Blitters.h"
#include "gfx/PackedDib.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

// The root is fixed when the test is built. Tests skip themselves when the path they need is not
// there.
std::filesystem::path SuiteDir() { return std::filesystem::path(ZUMBLY_SHARED_DIR) / "corpus" / "bmpsuite"; }

// Three bytes per pixel without row padding, so pixel (x, y) starts at (y * width + x) * 3.
struct Ppm {
  int width = 0;
  int height = 0;
  Bytes rgb;  // top row first
};

// Binary P6 with maxval 255.
bool ReadPpm(const std::filesystem::path& path, Ppm& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> out.width >> out.height >> maxval) || magic != "P6" || maxval != 255) return false;
  // Exactly one whitespace byte separates maxval from the samples. Left unread, it would shift
  // every colour by one byte.
  in.get();
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  // A short file fails the read, so a truncated reference is reported instead of being compared.
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size())));
}

class BmpSuiteGoodTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BmpSuiteGoodTest, DecodesToTheReference) {
  const std::filesystem::path file = SuiteDir() / GetParam();
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
  Ppm ref;
  // The stem drops folder and extension: "g/pal8.bmp" is compared with "ref/pal8.ppm", and both
  // folders share the one set of references.
  ASSERT_TRUE(ReadPpm(SuiteDir() / "ref" / (file.stem().string() + ".ppm"), ref));

  PackedDibPtr dib(LoadPackedDib(file.string()));
  ASSERT_TRUE(dib) << GetParam();
  // Whatever header the file carried, the loaded block must have a plain 40-byte one and
  // uncompressed pixels.
  EXPECT_EQ(dib->biSize, 40u);
  EXPECT_EQ(dib->biCompression, BI_RGB);
  EXPECT_EQ(dib->biBitCount, 8);
  ASSERT_EQ(dib->biWidth, ref.width);
  ASSERT_EQ(std::abs(dib->biHeight), ref.height);
  EXPECT_EQ(dib->biSizeImage, static_cast<DWORD>(DibRowBytes(dib.get()) * ref.height));

  const RGBQUAD* colors = DibColors(dib.get());
  const BYTE* bits = DibBits(dib.get());
  const auto rowBytes = static_cast<std::size_t>(DibRowBytes(dib.get()));
  int wrong = 0;
  for (int y = 0; y < ref.height; ++y) {
    // The reference has its top row first. In a bottom-up block of 64 rows, y = 0 is therefore row
    // 63.
    const std::size_t row = dib->biHeight < 0 ? y : ref.height - 1 - y;
    for (int x = 0; x < ref.width; ++x) {
      const BYTE v = bits[row * rowBytes + x];
      // This has to come before the table lookup: it ends the test before an index past the table
      // is read. It also requires biClrUsed to hold the real count, since 0 would reject every
      // pixel.
      ASSERT_LT(v, dib->biClrUsed);
      const RGBQUAD& c = colors[v];
      const BYTE* want = &ref.rgb[(static_cast<std::size_t>(y) * ref.width + x) * 3];
      // Mismatches are counted, so a bad decoding gives one failure with a total rather than one
      // per pixel.
      if (c.rgbRed != want[0] || c.rgbGreen != want[1] || c.rgbBlue != want[2]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Suite, BmpSuiteGoodTest,
    ::testing::Values("g/pal8.bmp", "g/pal8-0.bmp", "g/pal8gs.bmp", "g/pal8rle.bmp", "g/pal8topdown.bmp",
                      "g/pal8w126.bmp", "g/pal8w125.bmp", "g/pal8w124.bmp", "g/pal8nonsquare.bmp", "g/pal8os2.bmp",
                      "g/pal8v4.bmp", "g/pal8v5.bmp", "q/pal8offs.bmp", "q/pal8os2-sz.bmp", "q/pal8os2-hs.bmp",
                      "q/pal8os2sp.bmp", "q/pal8os2v2.bmp", "q/pal8os2v2-16.bmp", "q/pal8os2v2-sz.bmp",
                      "q/pal8os2v2-40sz.bmp", "q/pal8rletrns.bmp", "q/pal8rlecut.bmp"),
    [](const auto& info) {
      // Test names allow only letters, digits and underscores, so "pal8-0" becomes "pal8_0". The
      // folder is dropped, which means stems must not repeat between the g and q entries.
      std::string name = std::filesystem::path(info.param).stem().string();
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(BmpSuiteTest, MoreColoursThanTheDepthAllowsAreRefused) {
  const std::filesystem::path file = SuiteDir() / "q" / "pal8oversizepal.bmp";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
  EXPECT_EQ(LoadPackedDib(file.string()), nullptr);
}

// Bad files: refused, or a block whose every pixel can be read and drawn within its bounds.
TEST(BmpSuiteTest, BadFilesAreRefusedOrDecodedSafely) {
  const std::filesystem::path dir = SuiteDir() / "b";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Counted before the null check, so refused files are included in the total expected at the
    // end. That total catches an incomplete folder, which would otherwise pass quietly.
    ++files;
    PackedDibPtr dib(LoadPackedDib(entry.path().string()));
    if (!dib) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(dib->biSize, 40u);
    EXPECT_NE(dib->biCompression, BI_RLE8);
    EXPECT_GE(static_cast<std::int64_t>(dib->biSizeImage), DibRowBytes(dib.get()) * std::abs(dib->biHeight))
        << "the block must hold every row it reports";
    // Touch the whole block, then draw 8-bit pictures as a sprite would.
    const auto* bytes = reinterpret_cast<const BYTE*>(dib.get());
    unsigned sum = 0;
    // The reads themselves are the point: under a memory checker such as ASan, a block smaller
    // than its reported size shows here. The unsigned sum may wrap without harm.
    for (std::size_t i = 0; i < DibBlockSize(dib.get()); ++i) sum += bytes[i];
    EXPECT_GE(sum, 0u);
    // The copy takes one byte per pixel, so other depths and compressed blocks are left out.
    // Drawing at (-5, -5) makes it clip at the top and left as well.
    if (dib->biBitCount == 8 && dib->biCompression == BI_RGB) {
      Image8 surface(300, 200, true);
      CopyDibRectTransparent(&surface.header, surface.bits.data(), -5, -5, dib.get(), DibBits(dib.get()), 0, 0,
                             static_cast<std::int16_t>(dib->biWidth), static_cast<std::int16_t>(std::abs(dib->biHeight)),
                             0);
    }
  }
  EXPECT_EQ(files, 20);
}

TEST(BmpSuiteTest, WhatTheBadFilesGive) {
  // The decisions on the bad folder that matter: each is pinned here so that a change shows.
  const std::filesystem::path dir = SuiteDir() / "b";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
  struct Case {
    const char* file;
    bool loads;
  } cases[] = {
      {"badbitcount.bmp", false}, {"badpalettesize.bmp", false}, {"badwidth.bmp", false},
      {"reallybig.bmp", false},   {"shortfile.bmp", false},      {"rletopdown.bmp", false},
      {"badrle.bmp", true},       {"badrlebis.bmp", true},       {"badrleter.bmp", true},
      {"pal8badindex.bmp", true}, {"badbitssize.bmp", true},
      // RLE4 is not decoded: refused rather than passed through with too few pixel bytes.
      {"badrle4.bmp", false},     {"badrle4bis.bmp", false},     {"badrle4ter.bmp", false},
  };
  // A change in either direction fails: a file that starts to load as well as one that stops. Each
  // file is reported by name and the rest still run.
  for (const Case& c : cases) {
    PackedDibPtr dib(LoadPackedDib((dir / c.file).string()));
    EXPECT_EQ(dib != nullptr, c.loads) << c.file;
  }
}

}  // namespace

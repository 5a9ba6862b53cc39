// The pictures as the engine takes them: loaded by the program's DIB loader,
// merged by use into the identity palette and remapped to it, as the scene's
// set-up does.
#include <cstring>
#include <deque>

#include "gfx/IdentityPalette.h"
#include "gfx/PackedDib.h"
#include "platform/Screen.h"
#include "tests/res/ResourceFixture.h"

namespace {

class EngineRoundTripTest : public ProgramResourcesTest {
 protected:
  void SetUp() override {
    ProgramResourcesTest::SetUp();
    InstallScreen(64, 48);
  }
  void TearDown() override {
    // Runs even when a test stopped at a failed ASSERT, so the blocks of all images loaded up to
    // then are released.
    for (auto& img : m_images) FreePackedDib(img.EditDib());
    ProgramResourcesTest::TearDown();
  }
  // Loads one more image and keeps it until TearDown. A failed load is reported but does not stop
  // the test.
  CDibImage& Load(int id) {
    m_images.emplace_back();
    EXPECT_TRUE(m_images.back().Load(id)) << id;
    return m_images.back();
  }
  // A deque, because adding at its end leaves earlier elements in place. The tests hold references
  // and pointers from Load while loading dozens more, and a growing vector would invalidate them.
  std::deque<CDibImage> m_images;
};

TEST_F(EngineRoundTripTest, EveryBitmapLoadsWithItsSizeColoursAndPixels) {
  // The colour count is the one after loading: the frames store 0 in the resource, yet the loaded
  // header must say 256.
  struct Case { int first, count, width, height; DWORD colours; };
  for (const Case& c : {Case{113, 1, 212, 201, 10}, Case{120, 1, 131, 69, 60}, Case{121, 1, 1, 1, 2},
                        Case{122, 30, 21, 20, 256}, Case{152, 30, 89, 159, 256}}) {
    for (int id = c.first; id < c.first + c.count; ++id) {
      SCOPED_TRACE(id);
      PackedDibPtr dib(LoadPackedDib(id));
      ASSERT_NE(dib, nullptr);
      EXPECT_EQ(dib->biWidth, c.width);
      EXPECT_EQ(dib->biHeight, c.height);
      EXPECT_EQ(dib->biBitCount, 8);
      EXPECT_EQ(dib->biClrUsed, c.colours);
      // The loader has to fill this in as well, since the tile, the banner and the dot store 0.
      // For the tile it is 212 * 201 = 42612.
      EXPECT_EQ(static_cast<std::int64_t>(dib->biSizeImage), DibRowBytes(dib.get()) * c.height);
      const auto raw = Bytes(RT_BITMAP, id);
      // Equal sizes keep the comparison below inside the raw bytes. Only the pixels are compared,
      // because the loaded header may differ from the stored one in the fields just checked.
      ASSERT_EQ(DibBlockSize(dib.get()), raw.size());
      EXPECT_EQ(std::memcmp(DibBits(dib.get()), raw.data() + DibBitsOffset(dib.get()), dib->biSizeImage), 0);
    }
  }
}

TEST_F(EngineRoundTripTest, MergedPaletteHoldsEveryColourAndBlackBecomesIndexZero) {
  CDibImage& tile = Load(kBitmapNightSky);
  CDibImage& banner = Load(kBitmapBanner);
  CDibImage& dot = Load(kBitmapStarDot);
  std::vector<CDibImage*> chars, bursts;
  for (int i = 0; i < kAnimationFrames; ++i) chars.push_back(&Load(kBitmapGlimmetFirst + i));
  for (int i = 0; i < kAnimationFrames; ++i) bursts.push_back(&Load(kBitmapBurstFirst + i));

  // The original colour of every pixel, to compare after the remap.
  auto colours = [](const CDibImage& img) {
    std::vector<Rgb> out;
    const auto* h = img.GetHeader();
    const RGBQUAD* table = img.GetColorTable();
    for (int y = 0; y < h->biHeight; ++y) {
      for (int x = 0; x < h->biWidth; ++x) {
        // Steps by the padded row length but collects visible pixels only, so pixel (x, y) ends up
        // at y * width + x in the result.
        const RGBQUAD& q = table[img.GetBits()[y * DibRowBytes(h) + x]];
        out.emplace_back(q.rgbRed, q.rgbGreen, q.rgbBlue);
      }
    }
    return out;
  };
  std::vector<CDibImage*> all{&tile, &banner, &dot};
  all.insert(all.end(), chars.begin(), chars.end());
  all.insert(all.end(), bursts.begin(), bursts.end());
  std::vector<std::vector<Rgb>> before;
  // Has to happen before AdoptPalette, which rewrites both the pixels and the colour table.
  for (auto* img : all) before.push_back(colours(*img));

  CIdentityPalette palette;
  // Only frame 0 of each animation is merged. This works as long as no later frame uses a colour
  // that frame 0 lacks; such a colour would show up below as inexact pixels.
  for (CDibImage* img : {chars[0], bursts[0], &tile, &banner, &dot}) palette.MergeColors(img, TRUE, TRUE);
  EXPECT_LT(palette.GetUsedCount(), 246) << "room left: no colour was refused";
  ASSERT_TRUE(palette.Create());
  // All 63 images are remapped, including the 58 frames that were not merged.
  for (auto* img : all) img->AdoptPalette(&palette);

  for (std::size_t k = 0; k < all.size(); ++k) {
    const auto* h = all[k]->GetHeader();
    // Even the dot, which came with 2 entries, now has a full table.
    ASSERT_EQ(h->biClrUsed, 256u);
    const auto after = colours(*all[k]);
    ASSERT_EQ(after.size(), before[k].size());
    // Mismatches are counted and checked once per image, as a failure for each pixel would flood
    // the output.
    int exact = 0, transparentWrong = 0, opaqueAsZero = 0;
    for (int y = 0; y < h->biHeight; ++y) {
      for (int x = 0; x < h->biWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * h->biWidth + x);
        const BYTE v = all[k]->GetBits()[y * DibRowBytes(h) + x];
        exact += after[i] == before[k][i];
        const bool black = before[k][i] == Rgb(0, 0, 0);
        // Index 0 is the transparent one, so black and index 0 must coincide in both directions:
        // black elsewhere would be drawn, and a colour at 0 would leave a hole.
        transparentWrong += black && v != 0;
        opaqueAsZero += !black && v == 0;
      }
    }
    // Frame 0 brought every colour its set uses, so every frame keeps its exact colours.
    EXPECT_EQ(exact, static_cast<int>(after.size())) << "image " << k;
    EXPECT_EQ(transparentWrong, 0) << "image " << k;
    EXPECT_EQ(opaqueAsZero, 0) << "image " << k;
  }
}

}  // namespace

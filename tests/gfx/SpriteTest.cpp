#include "gfx/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gfx/Blitters.h"
#include "gfx/DibImage.h"
#include "gfx/DrawsInTurn.h"
#include "gfx/IdentityPalette.h"
#include "platform/Screen.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

// Packed DIB blocks built in memory, released by the fixture (holders never release them).
class ImageFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto* dib : m_blocks) FreePackedDib(dib);
    for (auto* img : m_images) delete img;
  }
  // An image over the loaded block; the fixture frees both.
  CDibImage* Own(BITMAPINFOHEADER* dib) {
    EXPECT_NE(dib, nullptr);
    m_blocks.push_back(dib);
    auto* img = new CDibImage;
    img->SetDib(dib);
    m_images.push_back(img);
    return img;
  }
  // A w x h 8-bit image whose pixels are all value.
  CDibImage* MakeImage(int w, int h, BYTE value, bool topDown = false) {
    // DIB rows are padded to a multiple of four bytes: a width of 89 gives 92 bytes a row.
    const int rowBytes = (w + 3) & ~3;
    Bytes pixels(static_cast<std::size_t>(rowBytes) * h, value);
    // A negative height in the header marks top-down row order. Two colours are enough even for
    // pixels such as 50, because the tests compare raw index bytes and not colours.
    BITMAPINFOHEADER* dib = LoadFromBytes(Concat({InfoHeader(w, topDown ? -h : h, 8, 0, 0, 2), ColorTable(2), pixels}));
    return Own(dib);
  }
  CPtrArray MakeSet(int frames, int w, int h) {
    CPtrArray set;
    set.SetSize(frames);
    // Frame i is filled with i + 1, so a pixel tells which frame was drawn and no frame holds 0,
    // the value the tests pass to Draw as transparent. The array only borrows the images; the
    // fixture deletes them.
    for (int i = 0; i < frames; ++i) set[i] = MakeImage(w, h, static_cast<BYTE>(i + 1));
    return set;
  }
  std::vector<BITMAPINFOHEADER*> m_blocks;
  std::vector<CDibImage*> m_images;
};

using DibImageTest = ImageFixture;

TEST_F(DibImageTest, AccessorsFollowTheBlock) {
  CDibImage* img = MakeImage(89, 159, 7, /*topDown=*/true);
  EXPECT_EQ(img->GetWidth(), 89);
  EXPECT_EQ(img->GetHeight(), 159);  // positive for a top-down block
  EXPECT_EQ(reinterpret_cast<const BYTE*>(img->GetColorTable()), reinterpret_cast<const BYTE*>(img->GetHeader()) + 40);
  // The bits follow the 40-byte header and two colour entries of 4 bytes each: 40 + 8 = 48.
  EXPECT_EQ(img->GetBits(), reinterpret_cast<const BYTE*>(img->GetHeader()) + 48);
  EXPECT_EQ(img->GetBits()[0], 7);
  EXPECT_EQ(MakeImage(1, 1, 0)->GetWidth(), 1);
}

TEST_F(DibImageTest, LoadFailureLeavesNoImage) {
  CDibImage img;
  // Nothing here registers a resource under this number, so Load has to report failure and leave
  // the header null.
  EXPECT_FALSE(img.Load(4242));
  EXPECT_EQ(img.GetHeader(), nullptr);
}

using SpriteTest = ImageFixture;

TEST_F(SpriteTest, NewSpriteStartsOnFrameZeroAtTheOrigin) {
  CPtrArray set = MakeSet(30, 89, 159);
  CSprite sprite(&set);
  EXPECT_EQ(sprite.GetFrameIndex(), 0);
  EXPECT_EQ(sprite.m_nFrameCount, 30);
  // Right and bottom are exclusive, so at the origin they equal the frame's width and height. The
  // previous rectangle starts out the same, which gives a first Erase a valid area.
  EXPECT_EQ(*sprite.GetRect(), (RECT{0, 0, 89, 159}));
  EXPECT_EQ(*sprite.GetPrevRect(), (RECT{0, 0, 89, 159}));
  EXPECT_EQ(sprite.GetHeight(), 159);
}

TEST_F(SpriteTest, FramesWrapBothWays) {
  CPtrArray set = MakeSet(30, 4, 4);
  CSprite sprite(&set);
  // Stepping back from frame 0 lands on 30 - 1 = 29, and the next step forward returns to 0. With
  // a single frame both directions stay on 0.
  sprite.PrevFrame();
  EXPECT_EQ(sprite.GetFrameIndex(), 29);
  sprite.NextFrame();
  EXPECT_EQ(sprite.GetFrameIndex(), 0);

  CPtrArray single = MakeSet(1, 4, 4);
  CSprite still(&single);
  still.NextFrame();
  EXPECT_EQ(still.GetFrameIndex(), 0);
  still.PrevFrame();
  EXPECT_EQ(still.GetFrameIndex(), 0);
}

TEST_F(SpriteTest, SetFrameIndexShowsOnlyAfterTheNextStep) {
  CPtrArray set = MakeSet(30, 4, 4);
  CSprite sprite(&set);
  Image8 surface(8, 8, true);
  // Setting the index does not change the picture shown: the Draw below still gives frame 0, whose
  // pixels are 1. NextFrame then steps from 17 to 18, whose pixels are 18 + 1 = 19.
  sprite.SetFrameIndex(17);
  sprite.Draw(&surface.header, surface.bits.data(), 0);
  EXPECT_EQ(surface.At(0, 0), 1);  // frame 0's pixels
  sprite.NextFrame();
  sprite.Draw(&surface.header, surface.bits.data(), 0);
  EXPECT_EQ(surface.At(0, 0), 19);  // frame 18
}

TEST_F(SpriteTest, OffsetKeepsTheOldRectangleAndMoveToKeepsNone) {
  CPtrArray set = MakeSet(1, 89, 159);
  CSprite sprite(&set);
  sprite.OffsetBy(0, 0);
  EXPECT_EQ(*sprite.GetPrevRect(), *sprite.GetRect());
  // The size is kept while the corner goes negative: -100 + 89 = -11 and -100 + 159 = 59. The
  // previous rectangle stays at the place left behind, which is what Erase needs.
  sprite.OffsetBy(-100, -100);
  EXPECT_EQ(*sprite.GetRect(), (RECT{-100, -100, -11, 59}));
  EXPECT_EQ(*sprite.GetPrevRect(), (RECT{0, 0, 89, 159}));
  // MoveTo sets both rectangles to the new place, so a following Erase would not touch the old
  // one.
  sprite.MoveTo(30, 40);
  EXPECT_EQ(*sprite.GetRect(), (RECT{30, 40, 119, 199}));
  EXPECT_EQ(*sprite.GetPrevRect(), *sprite.GetRect());
}

TEST_F(SpriteTest, EraseRestoresThePreviousRectangleFromTheBackground) {
  CPtrArray set = MakeSet(1, 5, 5);
  CSprite sprite(&set);
  CDibImage* background = MakeImage(20, 20, 50);
  Image8 surface(20, 20, true);
  // The surface starts equal to the background, so a correct erase leaves no trace of the sprite's
  // old place.
  std::fill(surface.bits.begin(), surface.bits.end(), 50);
  sprite.MoveTo(3, 3);
  EXPECT_EQ(sprite.Draw(&surface.header, surface.bits.data(), 0), 1);
  // The sprite covered columns 3 to 7 and now covers 7 to 11. Column 3 must come back as
  // background, column 7 is in both places and must show the sprite again, and column 12 lies just
  // past the exclusive right edge.
  sprite.OffsetBy(4, 0);
  EXPECT_EQ(sprite.Erase(&surface.header, surface.bits.data(), background), 1);
  sprite.Draw(&surface.header, surface.bits.data(), 0);
  EXPECT_EQ(surface.At(3, 3), 50);
  EXPECT_EQ(surface.At(7, 3), 1);
  EXPECT_EQ(surface.At(11, 7), 1);
  EXPECT_EQ(surface.At(12, 7), 50);
}

TEST_F(SpriteTest, SpriteOutsideTheSurfaceDrawsAndErasesNothing) {
  CPtrArray set = MakeSet(1, 5, 5);
  CSprite sprite(&set);
  CDibImage* background = MakeImage(20, 20, 50);
  Image8 surface(20, 20, true);
  // The sprite lies right of the 20 columns and above row 0, so clipping leaves nothing. Both
  // calls return 0, and the surface keeps its zeros, which neither the sprite's 1 nor the
  // background's 50 could leave.
  sprite.MoveTo(25, -30);
  EXPECT_EQ(sprite.Draw(&surface.header, surface.bits.data(), 0), 0);
  EXPECT_EQ(sprite.Erase(&surface.header, surface.bits.data(), background), 0);
  EXPECT_TRUE(std::all_of(surface.bits.begin(), surface.bits.end(), [](auto v) { return v == 0; }));
}


// A sprite can say what of it changed only while each Erase restores all that it drew. Drawing
// again before erasing, or moving the rectangle to erase away from the drawing, leaves pixels
// behind that it no longer knows of, for good.
TEST_F(SpriteTest, ChangesAreTrackedOnlyWhileEachEraseRestoresTheDrawing) {
  CPtrArray set = MakeSet(2, 5, 5);
  CDibImage* background = MakeImage(40, 40, 50);
  const struct {
    const char* what;
    // Each entry runs its steps on a sprite already drawn once at (4, 4); captureless lambdas
    // convert to this plain function pointer.
    void (*steps)(CSprite&, Image8&, CDibImage*);
    bool tracked;
  } cases[] = {
      {"moved, erased, drawn", [](CSprite& s, Image8& i, CDibImage* b) {
         // The move keeps (4, 4) as the previous rectangle, so the Erase restores exactly the
         // pixels drawn there before the new frame goes down.
         s.OffsetBy(3, 2);
         s.Erase(&i.header, i.bits.data(), b);
         s.NextFrame();
         s.Draw(&i.header, i.bits.data(), 0);
       }, true},
      {"erased twice", [](CSprite& s, Image8& i, CDibImage* b) {
         // The second Erase finds nothing of the sprite left to restore, so repeating it must not
         // end the tracking.
         s.Erase(&i.header, i.bits.data(), b);
         s.Erase(&i.header, i.bits.data(), b);
       }, true},
      {"drawn again unerased", [](CSprite& s, Image8& i, CDibImage*) {
         // The first drawing at (4, 4) is still on the surface when the second lands at (7, 6), so
         // one erase of the last place can no longer remove both.
         s.OffsetBy(3, 2);
         s.Draw(&i.header, i.bits.data(), 0);
       }, false},
      {"placed elsewhere, then erased", [](CSprite& s, Image8& i, CDibImage* b) {
         // The previous rectangle moves along to (20, 20), so the Erase restores pixels there and
         // the drawing at (4, 4) stays.
         s.MoveTo(20, 20);
         s.Erase(&i.header, i.bits.data(), b);
         s.Draw(&i.header, i.bits.data(), 0);
       }, false},
  };
  for (const auto& c : cases) {
    CSprite sprite(&set);
    Image8 surface(40, 40, true);
    sprite.MoveTo(4, 4);
    sprite.Draw(&surface.header, surface.bits.data(), 0);
    c.steps(sprite, surface, background);
    EXPECT_EQ(sprite.ErasesWhatItDraws(), c.tracked) << c.what;
    // One ordinary move, erase and draw must not alter the answer: a sprite that is tracked stays
    // so, and one that lost track does not regain it.
    sprite.OffsetBy(1, 1);
    sprite.Erase(&surface.header, surface.bits.data(), background);
    sprite.Draw(&surface.header, surface.bits.data(), 0);
    EXPECT_EQ(sprite.ErasesWhatItDraws(), c.tracked) << c.what << ", a step later";
  }
}


// A drawing from the index must show exactly what the plain loop shows from the pixels as they
// are now. Each change below alters which pixels are transparent after the index was made.
class IndexedDrawTest : public ImageFixture {
 protected:
  // 13 x 7, colours 0 black, 1 (30, 20, 10), 2 black again; pixel (x, y) = (x + y) % 3.
  CDibImage* MakePicture() {
    // Colour entries are stored blue, green, red, reserved, so the bytes 10, 20, 30 are the colour
    // (30, 20, 10).
    Bytes table = {0, 0, 0, 0, 10, 20, 30, 0, 0, 0, 0, 0};
    // Thirteen pixels pad to 16 bytes a row, hence the stride of 16 below; the three padding bytes
    // stay 0.
    Bytes pixels(16 * 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) pixels[static_cast<std::size_t>(y) * 16 + x] = static_cast<BYTE>((x + y) % 3);
    BITMAPINFOHEADER* dib = LoadFromBytes(Concat({InfoHeader(13, 7, 8, 0, 0, 3), table, pixels}));
    return Own(dib);
  }
  // The sprite's drawing against the plain loop on the image's current pixels.
  static void ExpectDrawnAsThePixelsAre(CDibImage* img, const char* what) {
    CPtrArray set;
    set.SetSize(1);
    set[0] = img;
    CSprite sprite(&set);
    sprite.MoveTo(2, 1);
    Image8 got(20, 10, true), want(20, 10, true);
    // Both targets start from the same fill, so a transparent pixel must leave 0xEE and a write
    // outside the sprite's rectangle also breaks the comparison.
    std::fill(got.bits.begin(), got.bits.end(), 0xEE);
    want.bits = got.bits;
    ASSERT_EQ(sprite.Draw(&got.header, got.bits.data(), 0), 1) << what;
    // The reference reads the pixels directly and uses no index. Its 13 x 7 area at (2, 1) fits
    // the 20 x 10 target, so nothing is clipped.
    CopyDibRectTransparent(PlainRowLoops(), &want.header, want.bits.data(), 2, 1, img->GetHeader(), img->GetBits(), 0,
                           0, img->GetWidth(), img->GetHeight(), 0);
    EXPECT_EQ(got.bits, want.bits) << what;
  }
};

TEST_F(IndexedDrawTest, AnIndexIsKeptOnlyForThePixelsItWasMadeFrom) {
  struct Change {
    const char* what;
    void (*apply)(CDibImage* img, CDibImage* spare);
    bool freesTheBlock = false;  // the remap gives the picture a new block and frees the old
  } changes[] = {
      {"pixels written", [](CDibImage* img, CDibImage*) {
         BYTE* bits = img->EditBits();
         bits[0] = 0;  // opaque became transparent
         bits[1] = 0;
         bits[2] = 9;  // transparent became opaque
       }},
      {"header written", [](CDibImage* img, CDibImage*) { img->EditDib()->biHeight = -7; }},
      {"another block", [](CDibImage* img, CDibImage* spare) {
         // The spare is all 0 apart from this one byte, so after the switch a single pixel is
         // opaque. An index left from the old block would draw a quite different shape. Both
         // blocks stay with the fixture.
         spare->EditBits()[5] = 4;
         img->SetDib(spare->EditDib());
       }},
      {"remapped to a palette", [](CDibImage* img, CDibImage*) {
         // Colour 2 is black, which the palette holds at index 0: those pixels become transparent.
         CIdentityPalette pal;
         // RGBQUAD lists blue first, so this is the picture's colour 1.
         const RGBQUAD c{10, 20, 30, 0};
         pal.AddColor(&c, TRUE);
         ASSERT_TRUE(pal.Create());
         img->AdoptPalette(&pal);
         ASSERT_NE(img->GetOpaqueSpans(0), nullptr);  // made again from the new pixels
       },
       true},
  };
  InstallScreen(64, 48);
  for (const Change& c : changes) {
    CDibImage* img = MakePicture();
    ASSERT_TRUE(img->IndexOpaqueSpans(0));
    ASSERT_NE(img->GetOpaqueSpans(0), nullptr);
    EXPECT_EQ(img->GetOpaqueSpans(1), nullptr) << "an index is for one transparent value";
    // Drawing before the change proves the index right for the original pixels, so a mismatch
    // after the change can be put down to the change.
    ExpectDrawnAsThePixelsAre(img, c.what);
    // Kept to tell afterwards whether the change gave the image another block.
    const BITMAPINFOHEADER* before = img->GetHeader();
    c.apply(img, MakeImage(13, 7, 0));
    // The fixture frees the new block instead of the old; through GetHeader, as EditDib would drop
    // the index that the drawing below is to use.
    if (c.freesTheBlock && img->GetHeader() != before)
      std::replace(m_blocks.begin(), m_blocks.end(), const_cast<BITMAPINFOHEADER*>(before),
                   const_cast<BITMAPINFOHEADER*>(img->GetHeader()));
    ExpectDrawnAsThePixelsAre(img, c.what);
  }
}

TEST_F(IndexedDrawTest, WritableAccessDropsTheIndex) {
  CDibImage* img = MakePicture();
  ASSERT_TRUE(img->IndexOpaqueSpans(0));
  // The call alone drops the index, though nothing is written: the image cannot see what is later
  // done through the pointer. Each check therefore has to build the index anew.
  img->EditBits();
  EXPECT_EQ(img->GetOpaqueSpans(0), nullptr);
  ASSERT_TRUE(img->IndexOpaqueSpans(0));
  img->EditDib();
  EXPECT_EQ(img->GetOpaqueSpans(0), nullptr);
  ASSERT_TRUE(img->IndexOpaqueSpans(0));
  img->SetDib(img->EditDib());
  EXPECT_EQ(img->GetOpaqueSpans(0), nullptr);
}

// Backgrounds whose rows repeat every 5 rows, in either row order; erasing reads their kept rows
// and must leave what reading the whole picture does.
//  - rows: 37 x 23, pixel (x, y) = 1 + (x * 7 + (y % 5) * 3) % 250, too narrow to keep less
//    than whole rows even if it repeated across;
//  - tiled: 300 x 23, pixel (x, y) = 1 + ((x % 5) * 7 + (y % 5) * 3) % 250, laid from one 5 x 5
//    tile, so only each kept row's first columns are kept and wide copies read them in runs;
//  - seam: the tiled one with column 200 changed in every row: the rows still repeat, the
//    columns no longer.
enum class Background { Rows, Tiled, Seam };
struct BackgroundForm {
  bool topDown;
  Background kind;
};
class RepeatingBackgroundTest : public ImageFixture, public ::testing::WithParamInterface<BackgroundForm> {
 protected:
  static constexpr int kH = 23, kPeriod = 5;
  static int Width(Background kind) { return kind == Background::Rows ? 37 : 300; }
  static BYTE Pixel(Background kind, int x, int y) {
    if (kind == Background::Rows) return static_cast<BYTE>(1 + (x * 7 + (y % kPeriod) * 3) % 250);
    if (kind == Background::Seam && x == 200) return 251;
    return static_cast<BYTE>(1 + ((x % kPeriod) * 7 + (y % kPeriod) * 3) % 250);
  }
  CDibImage* MakeBackground(const BackgroundForm& form) {
    const int w = Width(form.kind);
    Image8 picture(w, kH, form.topDown);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < w; ++x) picture.At(x, y) = Pixel(form.kind, x, y);
    BITMAPINFOHEADER* dib =
        LoadFromBytes(Concat({InfoHeader(w, form.topDown ? -kH : kH, 8, 0, 0, 2), ColorTable(2), picture.bits}));
    return Own(dib);
  }
};

TEST_P(RepeatingBackgroundTest, ErasingReadsTheKeptRowsAndLeavesWhatTheWholePictureGives) {
  const BackgroundForm form = GetParam();
  CDibImage* background = MakeBackground(form);
  ASSERT_TRUE(background->IndexRepeatingRows(kPeriod));
  ASSERT_NE(background->GetRepeatingRows(), nullptr);
  EXPECT_EQ(background->GetRepeatingRows()->RepeatsAcross(), form.kind == Background::Tiled);
  const int w = Width(form.kind);
  struct Case {
    const char* what;
    int x, y, w, h;
  } cases[] = {
      {"inside one period", 3, 1, 9, 3},      {"across period ends", 4, 3, 12, 9},
      {"from a period's start", 0, 10, 5, 5}, {"taller than the picture", 2, -4, 6, 40},
      {"past the left and top", -6, -2, 10, 8}, {"past the right and bottom", w - 7, 18, 12, 9},
      {"one row at the end", 0, 22, w, 1},    {"wholly outside", w + 3, 0, 5, 5},
      // Where only the first columns are kept: up to a kept run's end, just past it, from a
      // late phase just past its shorter run, and wider than two runs.
      {"to a kept run's end", 0, 2, kPeriod + RepeatingRows::kColumnMargin, 4},
      {"one column past a kept run", 0, 2, kPeriod + RepeatingRows::kColumnMargin + 1, 4},
      {"from a late phase, past its run", 134, 6, RepeatingRows::kColumnMargin + 2, 5},
      {"wider than two kept runs", 1, 0, w - 2, 12},
      {"over the seam", 190, 1, 20, 9},
  };
  // Erased at once, or planned and then copied in turn.
  std::vector<RowsCopy> pending;
  for (int order = 0; order < 4; ++order) {
    const bool inTurn = order >= 2, targetTopDown = order % 2 == 0;
    for (const Case& c : cases) {
      CPtrArray set;
      set.SetSize(1);
      set[0] = MakeImage(c.w, c.h, 1);
      CSprite sprite(&set);
      sprite.MoveTo(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y));
      sprite.SyncPrevRect();
      Image8 got(w - 4, 21, targetTopDown), want(w - 4, 21, targetTopDown);
      std::fill(got.bits.begin(), got.bits.end(), 0xEE);
      want.bits = got.bits;
      pending.clear();
      const std::int16_t erased = sprite.Erase(&got.header, got.bits.data(), background, inTurn ? &pending : nullptr);
      if (inTurn) {
        EXPECT_EQ(got.bits, want.bits) << c.what << ": planned, nothing copied yet";
        EXPECT_EQ(erased != 0, !pending.empty()) << c.what;
        CopyInTurn(pending);
      }
      const std::int16_t copied = CopyDibRect(PlainRowLoops(), &want.header, want.bits.data(),
                                              static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                                              background->GetHeader(), background->GetBits(),
                                              static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                                              static_cast<std::int16_t>(c.w), static_cast<std::int16_t>(c.h));
      EXPECT_EQ(erased, copied) << c.what;
      EXPECT_EQ(got.bits, want.bits) << c.what << (targetTopDown ? ", top-down target" : ", bottom-up target")
                                     << (inTurn ? ", in turn" : "");
    }
  }
}

// Planning an erase cuts it into no more blocks than MostBlocks says, which a copy at the worst
// phase reaches where the rows repeat across.
TEST_P(RepeatingBackgroundTest, AnEraseIsCutIntoAtMostTheBlocksThatCanBeReserved) {
  const BackgroundForm form = GetParam();
  CDibImage* background = MakeBackground(form);
  ASSERT_TRUE(background->IndexRepeatingRows(kPeriod));
  const RepeatingRows& rows = *background->GetRepeatingRows();
  const int w = Width(form.kind);
  Image8 target(w, kH, form.topDown);
  std::vector<RowsCopy> blocks;
  for (const int width : {1, 20, 129, 130, 258, 259, 290})
    for (const int height : {1, 5, 6, 11, 18}) {
      if (width + kPeriod > w) continue;
      const std::size_t most = RepeatingRows::MostBlocks(width, height, kPeriod);
      std::size_t reached = 0;
      for (int x = 0; x < kPeriod; ++x)
        for (int y = 0; y < kPeriod; ++y) {
          blocks.clear();
          PlanDibRect(&target.header, target.bits.data(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      rows, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), blocks);
          EXPECT_LE(blocks.size(), most) << width << " x " << height << " at " << x << "," << y;
          reached = std::max(reached, blocks.size());
        }
      if (form.kind == Background::Tiled) {
        EXPECT_EQ(reached, most) << width << " x " << height;
      }
    }
}

TEST_P(RepeatingBackgroundTest, RowsAreKeptOnlyForAPictureThatRepeatsAndOnlyWhileItStaysAsItWas) {
  const BackgroundForm form = GetParam();
  CDibImage* background = MakeBackground(form);
  EXPECT_FALSE(background->IndexRepeatingRows(4)) << "the rows repeat every 5, not every 4";
  EXPECT_FALSE(background->IndexRepeatingRows(kH)) << "a period as tall as the picture repeats nothing";
  EXPECT_EQ(background->GetRepeatingRows(), nullptr);
  ASSERT_TRUE(background->IndexRepeatingRows(2 * kPeriod)) << "twice the period repeats too";
  // One byte of the last row differs: the rows no longer repeat.
  CDibImage* spoilt = MakeBackground(form);
  const std::size_t stride = (static_cast<std::size_t>(Width(form.kind)) + 3) & ~std::size_t{3};
  const std::size_t lastRowStart = form.topDown ? static_cast<std::size_t>(kH - 1) * stride : 0;
  spoilt->EditBits()[lastRowStart + static_cast<std::size_t>(Width(form.kind)) - 1] ^= 1;
  EXPECT_FALSE(spoilt->IndexRepeatingRows(kPeriod));

  // Every writable access drops the kept rows.
  ASSERT_TRUE(background->IndexRepeatingRows(kPeriod));
  background->EditBits();
  EXPECT_EQ(background->GetRepeatingRows(), nullptr);
  ASSERT_TRUE(background->IndexRepeatingRows(kPeriod));
  background->EditDib();
  EXPECT_EQ(background->GetRepeatingRows(), nullptr);
  ASSERT_TRUE(background->IndexRepeatingRows(kPeriod));
  background->SetDib(background->EditDib());
  EXPECT_EQ(background->GetRepeatingRows(), nullptr);
}

// Drawing a list of sprites in turn must leave the surface and every sprite's record of what it
// drew exactly as drawing them one by one does: overlapping ones in their order, clipped ones,
// pictures with and without an index, and one whose pixels changed after it was indexed. Lists
// of every length around the stages of asking ahead.
class DrawInTurnTest : public ImageFixture {
 protected:
  // w x h, pixel (x, y) = (5x + 3y + seed) % 7, so 0 (the transparent value) is scattered through it.
  CDibImage* MakePattern(int w, int h, int seed) {
    Image8 picture(w, h, seed % 2 == 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.At(x, y) = static_cast<BYTE>((5 * x + 3 * y + seed) % 7);
    return Own(LoadFromBytes(Concat({InfoHeader(w, seed % 2 == 0 ? -h : h, 8, 0, 0, 7), ColorTable(7), picture.bits})));
  }
};

TEST_F(DrawInTurnTest, LeavesWhatDrawingOneByOneLeaves) {
  CDibImage* indexed[] = {MakePattern(37, 70, 0), MakePattern(9, 5, 1), MakePattern(64, 33, 2)};
  for (CDibImage* img : indexed) ASSERT_TRUE(img->IndexOpaqueSpans(0));
  CDibImage* plain = MakePattern(20, 12, 3);  // never indexed: drawn by the row loops
  CDibImage* changed = MakePattern(31, 17, 4);
  ASSERT_TRUE(changed->IndexOpaqueSpans(0));
  changed->EditBits()[40] = 0;  // written after indexing
  changed->EditBits()[41] = 6;
  CDibImage* pictures[] = {indexed[0], indexed[1], indexed[2], plain, changed};
  std::vector<CPtrArray> sets(std::size(pictures));
  for (std::size_t i = 0; i < sets.size(); ++i) {
    sets[i].SetSize(1);
    sets[i][0] = pictures[i];
  }
  std::mt19937 random(3);
  for (const int count : {0, 1, 2, 3, 4, 5, 6, 11}) {
    for (const bool topDown : {true, false}) {
      Image8 got(90, 80, topDown), want(90, 80, topDown);
      for (BYTE& b : got.bits) b = static_cast<BYTE>(random());
      want.bits = got.bits;
      std::vector<std::unique_ptr<CSprite>> inTurn, oneByOne;
      std::vector<CSpriteBase*> list;
      for (int i = 0; i < count; ++i) {
        CPtrArray* set = &sets[random() % sets.size()];
        // Anywhere from past the top left to past the bottom right, so most overlap.
        const auto x = static_cast<std::int16_t>(static_cast<int>(random() % 110) - 20);
        const auto y = static_cast<std::int16_t>(static_cast<int>(random() % 100) - 20);
        for (auto* sprites : {&inTurn, &oneByOne}) {
          sprites->push_back(std::make_unique<CSprite>(set));
          sprites->back()->MoveTo(x, y);
        }
        list.push_back(inTurn.back().get());
      }
      DrawInTurn(list, &got.header, got.bits.data(), 0);
      for (auto& sprite : oneByOne) sprite->Draw(&want.header, want.bits.data(), 0);
      const std::string what = std::to_string(count) + (topDown ? " sprites, top-down" : " sprites, bottom-up");
      ASSERT_EQ(got.bits, want.bits) << what;
      for (int i = 0; i < count; ++i) {
        std::vector<RECT> gotParts, wantParts;
        inTurn[static_cast<std::size_t>(i)]->AppendChangedParts(gotParts);
        oneByOne[static_cast<std::size_t>(i)]->AppendChangedParts(wantParts);
        EXPECT_EQ(gotParts, wantParts) << what << ", sprite " << i;
      }
    }
  }
}

const BackgroundForm kBackgroundForms[] = {{true, Background::Rows},  {false, Background::Rows},
                                           {true, Background::Tiled}, {false, Background::Tiled},
                                           {true, Background::Seam},  {false, Background::Seam}};
std::string BackgroundFormName(const ::testing::TestParamInfo<BackgroundForm>& info) {
  const char* const kinds[] = {"Rows", "Tiled", "Seam"};
  return std::string(info.param.topDown ? "TopDown" : "BottomUp") + kinds[static_cast<int>(info.param.kind)];
}
INSTANTIATE_TEST_SUITE_P(Forms, RepeatingBackgroundTest, ::testing::ValuesIn(kBackgroundForms), BackgroundFormName);

}  // namespace

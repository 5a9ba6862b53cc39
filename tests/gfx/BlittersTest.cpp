/*
 * Draws 8-bit pictures through the opaque and transparent rectangle copies and reads the result
 * back by position. The first tests use pictures whose pixels encode their coordinates, on zeroed
 * surfaces, to check clipping, mixed row orders and the 0 or 1 returned. The later ones run the
 * implementations listed by AllRowLoops() beside the plain loops on identical buffers and require
 * identical bytes. The random generators have fixed seeds, so a mismatch comes back on the next
 * run, and loops the processor does not support are skipped before they are called.
 */
#include "gfx/Blitters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/gfx/DibTestSupport.h"

namespace {

std::int16_t Opaque(Image8& dst, int xd, int yd, const Image8& src, int xs, int ys, int w, int h) {
  return CopyDibRect(&dst.header, dst.bits.data(), static_cast<std::int16_t>(xd), static_cast<std::int16_t>(yd),
                     &src.header, src.bits.data(), static_cast<std::int16_t>(xs), static_cast<std::int16_t>(ys),
                     static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
}
// The index is narrowed to 16 bits here, not to 8, so a value such as 256 reaches the copy intact.
std::int16_t Transparent(Image8& dst, int xd, int yd, const Image8& src, int xs, int ys, int w, int h, int t) {
  return CopyDibRectTransparent(&dst.header, dst.bits.data(), static_cast<std::int16_t>(xd),
                                static_cast<std::int16_t>(yd), &src.header, src.bits.data(),
                                static_cast<std::int16_t>(xs), static_cast<std::int16_t>(ys),
                                static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                                static_cast<std::int16_t>(t));
}

// Source pixel (x, y) = 1 + x + 3 * y (mod 256), so that positions can be read back.
Image8 Numbered(int width, int height, bool topDown) {
  // An 89 by 20 picture peaks at 1 + 88 + 57 = 146, so it neither wraps nor holds a 0. Tests of
  // that size can therefore read a 0 on the surface as "not written". The 212 by 201 tile does
  // wrap.
  Image8 img(width, height, topDown);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.At(x, y) = static_cast<std::uint8_t>(1 + x + 3 * y);
  return img;
}

// The first flag is the row order of the source and the second that of the destination, so each
// test meets all four pairings.
class ClipTest : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  bool SrcTopDown() const { return std::get<0>(GetParam()); }
  bool DstTopDown() const { return std::get<1>(GetParam()); }
};

// A sprite 89 wide drawn 10 columns past the left edge is cut: source column 10 lands on column 0.
TEST_P(ClipTest, LeftAndTopEdgesCutTheSourceToo) {
  const Image8 frame = Numbered(89, 20, SrcTopDown());
  Image8 surface(100, 30, DstTopDown());
  ASSERT_EQ(Opaque(surface, -10, -4, frame, 0, 0, 89, 20), 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 79; ++x) ASSERT_EQ(surface.At(x, y), frame.At(x + 10, y + 4)) << x << "," << y;
  // What is left is 89 - 10 = 79 columns and 20 - 4 = 16 rows, so column 79 and row 16 are the
  // first that must stay untouched.
  EXPECT_EQ(surface.At(79, 0), 0);
  EXPECT_EQ(surface.At(0, 16), 0);
}

TEST_P(ClipTest, RightAndBottomEdgesCutTheExtent) {
  const Image8 frame = Numbered(89, 20, SrcTopDown());
  Image8 surface(100, 30, DstTopDown());
  // Columns 50 to 99 and rows 25 to 29 remain, a 50 by 5 piece of the picture. The frame holds no
  // 0, so with transparent index 0 every pixel of that piece must still arrive.
  ASSERT_EQ(Transparent(surface, 50, 25, frame, 0, 0, 89, 20, 0), 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(surface.At(50 + x, 25 + y), frame.At(x, y));
  EXPECT_EQ(surface.At(49, 25), 0);
}

TEST_P(ClipTest, SourcePointOutsideTheSourceMovesTheDestination) {
  const Image8 frame = Numbered(10, 10, SrcTopDown());
  Image8 surface(20, 20, DstTopDown());
  // Cutting 3 columns and 2 rows moves the destination from (5, 5) to (8, 7) and leaves 7 by 8
  // pixels. The last column written is thus 14, and frame pixel (6, 5) lands on (14, 12).
  ASSERT_EQ(Opaque(surface, 5, 5, frame, -3, -2, 10, 10), 1);
  EXPECT_EQ(surface.At(8, 7), frame.At(0, 0));
  EXPECT_EQ(surface.At(14, 12), frame.At(6, 5));
  EXPECT_EQ(surface.At(7, 7), 0);
  EXPECT_EQ(surface.At(15, 7), 0);  // the extent shrank by the 3 columns cut
}

TEST_P(ClipTest, RowOrdersKeepThePictureUpright) {
  const Image8 frame = Numbered(5, 4, SrcTopDown());
  Image8 surface(8, 8, DstTopDown());
  // Nothing is clipped here, so only the row order matters. At() counts y from the top on both
  // sides; a copy that ignored a difference in order would come out upside down.
  ASSERT_EQ(Opaque(surface, 2, 3, frame, 0, 0, 5, 4), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.At(2 + x, 3 + y), frame.At(x, y));
}

INSTANTIATE_TEST_SUITE_P(RowOrders, ClipTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "SrcTopDown" : "SrcBottomUp") +
                                  (std::get<1>(info.param) ? "DstTopDown" : "DstBottomUp");
                         });

TEST(BlitResultTest, EmptyCopiesWriteNothingAndReturnZero) {
  const Image8 frame = Numbered(89, 20, false);
  // The positions sit exactly on the limits: at x = -89 an 89 wide picture ends just before column
  // 0. In the last case source columns 40 to 88 would land on -50 to -2, so each edge leaves
  // something but together they leave nothing.
  struct Case {
    const char* what;
    int xd, yd, xs, ys, w, h;
  } cases[] = {
      {"wholly left", -89, 0, 0, 0, 89, 20},    {"wholly right", 100, 0, 0, 0, 89, 20},
      {"wholly above", 0, -20, 0, 0, 89, 20},   {"wholly below", 0, 30, 0, 0, 89, 20},
      {"zero width", 0, 0, 0, 0, 0, 20},        {"negative height", 0, 0, 0, 0, 89, -1},
      {"source outside", 0, 0, 89, 0, 89, 20},  {"cut away by both edges", -50, 0, 40, 0, 89, 20},
  };
  for (const Case& c : cases) {
    Image8 surface(100, 30, false);
    // The surface is all zeros and the frame has none, so even one stray opaque pixel changes this
    // copy's equality.
    const auto before = surface.bits;
    EXPECT_EQ(Opaque(surface, c.xd, c.yd, frame, c.xs, c.ys, c.w, c.h), 0) << c.what;
    EXPECT_EQ(Transparent(surface, c.xd, c.yd, frame, c.xs, c.ys, c.w, c.h, 0), 0) << c.what;
    EXPECT_EQ(surface.bits, before) << c.what;
  }
}

TEST(BlitResultTest, TilingA640By480Surface) {
  Image8 tile = Numbered(212, 201, false);
  Image8 surface(640, 480, true);
  // The request is larger than the tile and runs off the surface. The surface leaves 40 by 80
  // pixels from (600, 400), so the last one written is tile pixel (39, 79).
  ASSERT_EQ(Opaque(surface, 600, 400, tile, 0, 0, 640, 480), 1);
  EXPECT_EQ(surface.At(600, 400), tile.At(0, 0));
  EXPECT_EQ(surface.At(639, 479), tile.At(39, 79));
  EXPECT_EQ(surface.At(599, 400), 0);
  EXPECT_EQ(Opaque(surface, 800, 0, tile, 0, 0, 640, 480), 0);

  // The whole grid: the later tile covers the overlap, so columns repeat every 200.
  for (int x = 0; x < 640 + 400; x += 200)
    for (int y = 0; y < 480 + 400; y += 200) Opaque(surface, x, y, tile, 0, 0, 640, 480);
  EXPECT_EQ(surface.At(205, 3), tile.At(5, 3));
  EXPECT_EQ(surface.At(399, 201), tile.At(199, 1));
}

TEST(BlitResultTest, TransparentIndexTakesTheLowEightBits) {
  Image8 src(4, 1, true);
  src.bits = {0, 5, 0, 6};
  Image8 dst(4, 1, true);
  dst.bits = {9, 9, 9, 9};
  // 256 has low bits 0, so the zeros are skipped and the 9s under them stay. Compared as a full
  // 256, the index would match no byte and the zeros would be written.
  ASSERT_EQ(Transparent(dst, 0, 0, src, 0, 0, 4, 1, 256), 1);
  EXPECT_EQ(dst.bits, (std::vector<std::uint8_t>{9, 5, 9, 6}));
}

TEST(BlitResultTest, AllTransparentSourceWritesNothingButSucceeds) {
  Image8 src(89, 7, false);
  Image8 dst(100, 10, false);
  std::fill(dst.bits.begin(), dst.bits.end(), 42);
  for (const RowLoops& loops : AllRowLoops()) {
    if (!loops.supported()) continue;
    // The 89 by 7 area fits wholly at (3, 2), so the result must be 1: it reports that an area was
    // left after clipping, not that a pixel changed. The check below covers the row padding too.
    EXPECT_EQ(CopyDibRectTransparent(loops, &dst.header, dst.bits.data(), 3, 2, &src.header, src.bits.data(), 0, 0,
                                     89, 7, 0),
              1)
        << loops.name;
    EXPECT_TRUE(std::all_of(dst.bits.begin(), dst.bits.end(), [](auto v) { return v == 42; })) << loops.name;
  }
}

// Every fast implementation against the plain loops: random pictures with runs of transparency,
// widths 1 to 300, every alignment of both sides, both row orders and clipped positions.
class FastLoopsTest : public ::testing::TestWithParam<int> {
 protected:
  // The parameter is an index into AllRowLoops(), which must stay below its size.
  const RowLoops& Loops() const { return AllRowLoops()[static_cast<std::size_t>(GetParam())]; }
};

// Fills the buffer with alternating chances of clear and random runs. Most runs are 1 to 5 bytes;
// about one in four may reach 40, which gives long stretches of one kind as well as mixed ones. A
// random run can still contain the transparent value by chance.
void FillWithRuns(std::vector<std::uint8_t>& bytes, std::mt19937& rng, BYTE transparent) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const bool clear = rng() % 2;
    const std::size_t run = 1 + rng() % (rng() % 4 == 0 ? 40 : 5);
    for (std::size_t k = 0; k < run && i < bytes.size(); ++k, ++i)
      bytes[i] = clear ? transparent : static_cast<std::uint8_t>(rng());
  }
}

TEST_P(FastLoopsTest, MatchTheRowLoopDefinitionOnRandomRows) {
  if (!Loops().supported()) GTEST_SKIP() << Loops().name << " does not run on this processor";
  std::mt19937 rng(1234);
  for (int width = 1; width <= 300; ++width) {
    const int height = 3;
    const int pad = 64;  // room for every alignment inside one buffer
    const BYTE t = static_cast<BYTE>(rng() % 3 == 0 ? rng() : 0);
    // Widths below 70 try all 16 offsets; wider rows try only 0, 5, 10 and 15 to limit the work.
    for (int align = 0; align < 16; align += (width < 70 ? 1 : 5)) {
      const std::ptrdiff_t srcStep = width + pad;
      // Exactly as long as the rows need, so that ASan sees any read past the last row.
      std::vector<std::uint8_t> src(static_cast<std::size_t>(srcStep * (height - 1) + align + width));
      FillWithRuns(src, rng, t);
      // XOR with 5 gives the destination a different offset from the source every time, for
      // example 0 with 5 and 3 with 6.
      std::vector<std::uint8_t> want(static_cast<std::size_t>(srcStep * (height - 1) + (align ^ 5) + width));
      for (auto& b : want) b = static_cast<std::uint8_t>(rng());
      // Both buffers start with the same random bytes, so comparing them whole also exposes writes
      // into the gaps between rows.
      std::vector<std::uint8_t> got = want;
      const int dAlign = align ^ 5;
      for (bool reverse : {false, true}) {
        // Bottom-up: start at the last row and step backwards.
        const std::ptrdiff_t sOff = reverse ? srcStep * (height - 1) + align : align;
        const std::ptrdiff_t dOff = reverse ? srcStep * (height - 1) + dAlign : dAlign;
        const std::ptrdiff_t step = reverse ? -srcStep : srcStep;
        CopyRowsTransparentPlain(want.data() + dOff, step, src.data() + sOff, step, width, height, t);
        Loops().transparent(got.data() + dOff, step, src.data() + sOff, step, width, height, t);
        ASSERT_EQ(got, want) << Loops().name << " transparent width " << width << " align " << align;
        CopyRowsOpaquePlain(want.data() + dOff, step, src.data() + sOff, step, width, height);
        Loops().opaque(got.data() + dOff, step, src.data() + sOff, step, width, height);
        ASSERT_EQ(got, want) << Loops().name << " opaque width " << width << " align " << align;
      }
    }
  }
}

TEST_P(FastLoopsTest, NeverWriteUnderTransparentPixels) {
  if (!Loops().supported()) GTEST_SKIP() << Loops().name << " does not run on this processor";
  // With a destination that equals the source's transparent value, a write of a transparent
  // byte would go unseen; a destination of a marker value that no source byte holds shows it.
  std::mt19937 rng(99);
  for (int width = 1; width <= 300; ++width) {
    std::vector<std::uint8_t> src(static_cast<std::size_t>(width));
    FillWithRuns(src, rng, 0);
    // Replacing the marker by 1 rather than 0 keeps those pixels opaque.
    for (auto& b : src)
      if (b == 0xEE) b = 1;
    std::vector<std::uint8_t> dst(src.size(), 0xEE);
    // One row is copied, so the steps are never needed to reach another and can be 0.
    Loops().transparent(dst.data(), 0, src.data(), 0, width, 1, 0);
    for (int x = 0; x < width; ++x) ASSERT_EQ(dst[x], src[x] == 0 ? 0xEE : src[x]) << Loops().name << " " << x;
  }
}

TEST_P(FastLoopsTest, ClippedCopiesMatchThePlainLoops) {
  if (!Loops().supported()) GTEST_SKIP() << Loops().name << " does not run on this processor";
  std::mt19937 rng(7);
  for (bool srcTopDown : {false, true}) {
    for (bool dstTopDown : {false, true}) {
      Image8 frame(89, 31, srcTopDown);
      FillWithRuns(frame.bits, rng, 0);
      for (int trial = 0; trial < 300; ++trial) {
        Image8 want(97, 53, dstTopDown);
        for (auto& b : want.bits) b = static_cast<std::uint8_t>(rng());
        Image8 got = want;
        // Positions from -100 to 99 and -40 to 59 against a 97 by 53 surface cut at every edge,
        // and some trials are left with nothing to copy.
        const int xd = static_cast<int>(rng() % 200) - 100, yd = static_cast<int>(rng() % 100) - 40;
        const int xs = static_cast<int>(rng() % 20) - 10, ys = static_cast<int>(rng() % 10) - 5;
        const int w = static_cast<int>(rng() % 100), h = static_cast<int>(rng() % 40);
        const auto plainT = CopyDibRectTransparent(PlainRowLoops(), &want.header, want.bits.data(), xd, yd,
                                                   &frame.header, frame.bits.data(), xs, ys, w, h, 0);
        const auto fastT = CopyDibRectTransparent(Loops(), &got.header, got.bits.data(), xd, yd, &frame.header,
                                                  frame.bits.data(), xs, ys, w, h, 0);
        ASSERT_EQ(fastT, plainT);
        ASSERT_EQ(got.bits, want.bits) << xd << "," << yd << " from " << xs << "," << ys << " " << w << "x" << h;
        // The opaque round swaps the two points, so the wide range now applies to the source
        // position. It draws over the result of the transparent round, which is already known to
        // be equal in both images.
        const auto plainO = CopyDibRect(PlainRowLoops(), &want.header, want.bits.data(), xs, ys, &frame.header,
                                        frame.bits.data(), xd, yd, w, h);
        const auto fastO =
            CopyDibRect(Loops(), &got.header, got.bits.data(), xs, ys, &frame.header, frame.bits.data(), xd, yd, w, h);
        ASSERT_EQ(fastO, plainO);
        ASSERT_EQ(got.bits, want.bits);
      }
    }
  }
}

// Range excludes its upper end, so the indices run from 0 to size - 1. The names become test names
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Implementations, FastLoopsTest,
                         ::testing::Range(0, static_cast<int>(AllRowLoops().size())),
                         [](const auto& info) { return std::string(AllRowLoops()[info.param].name); });

}  // namespace

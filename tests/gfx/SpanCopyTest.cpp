#include "gfx/SpanCopy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/BlitterChoice.h"
#include "gfx/Blitters.h"
#include "gfx/OpaqueSpans.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

using Spans = std::vector<std::pair<int, int>>;

Spans RowOf(const OpaqueSpans& index, int y) {
  Spans out;
  for (const OpaqueSpans::Span& s : index.Row(y)) out.emplace_back(s.begin, s.end);
  return out;
}

// The index lists each row's opaque runs in picture order, whatever the row order in memory,
// and never the padding bytes past the row's width.
TEST(OpaqueSpansTest, ListsEveryRowsOpaqueRuns) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> row;
    BYTE key;
    Spans want;
  } cases[] = {
      {"all transparent", {0, 0, 0, 0, 0}, 0, {}},
      {"all opaque", {1, 2, 3, 4, 5}, 0, {{0, 5}}},
      {"runs at both ends", {7, 0, 0, 8, 9}, 0, {{0, 1}, {3, 5}}},
      {"single pixels", {0, 5, 0, 5, 0}, 0, {{1, 2}, {3, 4}}},
      {"another key", {0, 9, 9, 0, 1}, 9, {{0, 1}, {3, 5}}},
  };
  for (bool topDown : {false, true}) {
    for (const Case& c : cases) {
      // Row 1 holds the case, rows 0 and 2 are all opaque; the padding bytes are opaque too.
      Image8 img(5, 3, topDown);
      std::fill(img.bits.begin(), img.bits.end(), static_cast<std::uint8_t>(c.key + 1));
      for (int x = 0; x < 5; ++x) img.At(x, 1) = c.row[x];
      OpaqueSpans index;
      ASSERT_TRUE(index.Make(&img.header, img.bits.data(), c.key)) << c.what;
      EXPECT_EQ(RowOf(index, 0), (Spans{{0, 5}})) << c.what;
      EXPECT_EQ(RowOf(index, 1), c.want) << c.what << (topDown ? " top-down" : " bottom-up");
      EXPECT_EQ(RowOf(index, 2), (Spans{{0, 5}})) << c.what;
      EXPECT_TRUE(index.Describes(&img.header, img.bits.data(), c.key));
      EXPECT_FALSE(index.Describes(&img.header, img.bits.data(), static_cast<BYTE>(c.key + 1)));
    }
  }
}

TEST(OpaqueSpansTest, RefusesWhatTheBlittersCannotCopy) {
  Image8 img(4, 4, false);
  OpaqueSpans index;
  img.header.biBitCount = 4;
  EXPECT_FALSE(index.Make(&img.header, img.bits.data(), 0));
  EXPECT_TRUE(index.Empty());
  img.header.biBitCount = 8;
  EXPECT_FALSE(index.Make(&img.header, nullptr, 0));
  EXPECT_FALSE(index.Make(nullptr, img.bits.data(), 0));
  ASSERT_TRUE(index.Make(&img.header, img.bits.data(), 0));
  // A changed header is another picture.
  img.header.biHeight = -4;
  EXPECT_FALSE(index.Describes(&img.header, img.bits.data(), 0));
}

// Each move's destination offset follows the row step asked for, again after a change of step,
// and the moves' bytes are the picture's, move after move; offsets are refused where a tall
// picture's would overflow.
TEST(OpaqueSpansTest, MoveOffsetsFollowTheStepAndMoveBytesFollowTheMoves) {
  Image8 img(70, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 70; ++x) img.At(x, y) = static_cast<std::uint8_t>((x + 2 * y) % 9 == 0 ? 0 : 1 + x + y);
  OpaqueSpans index;
  ASSERT_TRUE(index.Make(&img.header, img.bits.data(), 0));
  for (const std::ptrdiff_t step : {1280, -1024, 1280}) {
    const std::int32_t* offsets = index.MoveOffsets(step);
    ASSERT_NE(offsets, nullptr);
    std::uint32_t k = 0;
    const BYTE* bytes = index.MoveBytes();
    for (int c = 0; c < OpaqueSpans::kMoveClasses; ++c) {
      ASSERT_EQ(index.MoveStart(c), k);
      for (const OpaqueSpans::Move m : index.Moves(c)) {
        ASSERT_EQ(offsets[k], m.row * step + m.column) << "step " << step;
        for (int i = 0; i < OpaqueSpans::kMoveSizes[c]; ++i)
          ASSERT_EQ(bytes[i], img.At(m.column + i, m.row)) << "move " << k;
        bytes += OpaqueSpans::kMoveSizes[c];
        ++k;
      }
    }
    ASSERT_EQ(index.MoveStart(OpaqueSpans::kMoveClasses), k);
  }
  EXPECT_EQ(index.MoveOffsets(0), nullptr);

  Image8 tall(1, 0x7FFF, true);
  std::fill(tall.bits.begin(), tall.bits.end(), std::uint8_t{1});
  ASSERT_TRUE(index.Make(&tall.header, tall.bits.data(), 0));
  EXPECT_NE(index.MoveOffsets(4), nullptr);
  EXPECT_EQ(index.MoveOffsets(std::ptrdiff_t{1} << 17), nullptr);  // 32767 rows of 128 KB: past 2^31
}

// Pictures with runs of every length: single pixels, outlines, long bodies.
void FillWithRuns(std::vector<std::uint8_t>& bytes, std::mt19937& rng, BYTE key) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const bool clear = rng() % 2;
    const std::size_t run = 1 + rng() % (rng() % 4 == 0 ? 90 : 6);
    for (std::size_t k = 0; k < run && i < bytes.size(); ++k, ++i) {
      BYTE v = static_cast<BYTE>(rng());
      if (v == key) ++v;
      bytes[i] = clear ? key : v;
    }
  }
}

class SpanLoopsTest : public ::testing::TestWithParam<int> {
 protected:
  const SpanLoops& Loops() const { return AllSpanLoops()[static_cast<std::size_t>(GetParam())]; }
};

// Whole pictures of every width from 1 to 300 against the plain row loop, both row orders on
// both sides, every alignment of the destination; the source is exactly as long as its rows
// (ASan sees any read past it).
TEST_P(SpanLoopsTest, MatchThePlainLoopOnWholePictures) {
  if (!Loops().supported()) GTEST_SKIP() << Loops().name << " does not run on this processor";
  std::mt19937 rng(4321);
  for (int width = 1; width <= 300; ++width) {
    const int height = 4;
    const BYTE key = static_cast<BYTE>(rng() % 3 == 0 ? rng() : 0);
    for (bool srcTopDown : {false, true}) {
      Image8 src(width, height, srcTopDown);
      FillWithRuns(src.bits, rng, key);
      OpaqueSpans index;
      ASSERT_TRUE(index.Make(&src.header, src.bits.data(), key));
      for (bool dstTopDown : {false, true}) {
        for (int x = 0; x < 40; x += (width < 70 ? 1 : 7)) {
          Image8 want(width + 40, height + 2, dstTopDown);
          for (auto& b : want.bits) b = static_cast<std::uint8_t>(rng());
          Image8 got = want;
          ASSERT_EQ(CopyDibRectTransparent(PlainRowLoops(), &want.header, want.bits.data(), x, 1, &src.header,
                                           src.bits.data(), 0, 0, width, height, key),
                    1);
          ASSERT_EQ(CopyDibRectTransparent(Loops(), index, &got.header, got.bits.data(), x, 1, 0, 0, width, height),
                    1);
          ASSERT_EQ(got.bits, want.bits) << Loops().name << " width " << width << " at " << x;
        }
      }
    }
  }
}

// A destination of a marker value that no source byte holds shows any write under a transparent pixel.
TEST_P(SpanLoopsTest, NeverWriteUnderTransparentPixels) {
  if (!Loops().supported()) GTEST_SKIP() << Loops().name << " does not run on this processor";
  std::mt19937 rng(77);
  for (int width = 1; width <= 300; ++width) {
    Image8 src(width, 2, true);
    FillWithRuns(src.bits, rng, 0);
    for (auto& b : src.bits)
      if (b == 0xEE) b = 1;
    OpaqueSpans index;
    ASSERT_TRUE(index.Make(&src.header, src.bits.data(), 0));
    Image8 dst(width, 2, true);
    std::fill(dst.bits.begin(), dst.bits.end(), 0xEE);
    CopyDibRectTransparent(Loops(), index, &dst.header, dst.bits.data(), 0, 0, 0, 0, width, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(dst.At(x, y), src.At(x, y) == 0 ? 0xEE : src.At(x, y)) << Loops().name << " " << x << "," << y;
  }
}

// Random clipped copies: cut at every edge of either picture, source points outside the source,
// empty results, both row orders on both sides.
TEST_P(SpanLoopsTest, ClippedCopiesMatchThePlainLoop) {
  if (!Loops().supported()) GTEST_SKIP() << Loops().name << " does not run on this processor";
  std::mt19937 rng(7);
  for (bool srcTopDown : {false, true}) {
    for (bool dstTopDown : {false, true}) {
      Image8 frame(89, 31, srcTopDown);
      FillWithRuns(frame.bits, rng, 0);
      OpaqueSpans index;
      ASSERT_TRUE(index.Make(&frame.header, frame.bits.data(), 0));
      for (int trial = 0; trial < 400; ++trial) {
        Image8 want(97, 53, dstTopDown);
        for (auto& b : want.bits) b = static_cast<std::uint8_t>(rng());
        Image8 got = want;
        const int xd = static_cast<int>(rng() % 200) - 100, yd = static_cast<int>(rng() % 100) - 40;
        const int xs = static_cast<int>(rng() % 40) - 20, ys = static_cast<int>(rng() % 20) - 10;
        const int w = static_cast<int>(rng() % 110) - 5, h = static_cast<int>(rng() % 45) - 2;
        const auto plain = CopyDibRectTransparent(PlainRowLoops(), &want.header, want.bits.data(), xd, yd,
                                                  &frame.header, frame.bits.data(), xs, ys, w, h, 0);
        const auto spans = CopyDibRectTransparent(Loops(), index, &got.header, got.bits.data(), xd, yd, xs, ys, w, h);
        ASSERT_EQ(spans, plain);
        ASSERT_EQ(got.bits, want.bits) << xd << "," << yd << " from " << xs << "," << ys << " " << w << "x" << h;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Implementations, SpanLoopsTest,
                         ::testing::Range(0, static_cast<int>(AllSpanLoops().size())),
                         [](const auto& info) { return std::string(AllSpanLoops()[info.param].name); });

// A misspelt name in the choice would leave a class on the plain loops without a word.
TEST(BlitterChoiceTest, EveryClassNamesImplementationsThatAreBuilt) {
  auto rowsBuilt = [](const char* name) {
    for (const RowLoops& v : AllRowLoops())
      if (std::string(v.name) == name) return true;
    return false;
  };
  auto spansBuilt = [](const char* name) {
    for (const SpanLoops& v : AllSpanLoops())
      if (std::string(v.name) == name) return true;
    return false;
  };
  std::vector<ProcessorClass> classes = {ProcessorClass::Portable};
#if defined(__x86_64__)
  classes.insert(classes.end(), {ProcessorClass::Sse2, ProcessorClass::Avx2, ProcessorClass::Avx512bw});
#endif
  for (ProcessorClass c : classes) {
    const BlitterChoice choice = ChoiceFor(c);
    EXPECT_TRUE(rowsBuilt(choice.rowLoops)) << ProcessorClassName(c) << ": " << choice.rowLoops;
    if (choice.spanLoops) {
      EXPECT_TRUE(spansBuilt(choice.spanLoops)) << ProcessorClassName(c) << ": " << choice.spanLoops;
    }
  }
  const BlitterChoice here = ChoiceFor(ThisProcessorClass());
  EXPECT_STREQ(FastRowLoops().name, here.rowLoops);
  if (here.spanLoops) {
    ASSERT_NE(FastSpanLoops(), nullptr);
    EXPECT_STREQ(FastSpanLoops()->name, here.spanLoops);
  } else {
    EXPECT_EQ(FastSpanLoops(), nullptr);
  }
}

}  // namespace

// What the scene relies on in the pictures: black only where they are
// transparent, one shared colour set per animation that frame 0 uses whole,
// a continuous motion, the colour budget of the identity palette, the sparse
// seamless night sky.
#include <algorithm>
#include <numeric>
#include <queue>

#include "tests/res/ResourceFixture.h"

namespace {

bool IsBlack(const DibView& dib, int x, int y) { return ColourOf(dib, dib.Index(x, y)) == Rgb(0, 0, 0); }

// Black pixels that cannot be reached from the picture's edge through black:
// holes in the picture through which the sky would show.
int EnclosedBlackPixels(const DibView& dib) {
  const int w = dib.width, h = dib.height;
  std::vector<bool> reached(static_cast<std::size_t>(w * h));
  std::queue<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    auto i = static_cast<std::size_t>(y * w + x);
    if (reached[i] || !IsBlack(dib, x, y)) return;
    reached[i] = true;
    todo.push({x, y});
  };
  for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
  for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  int enclosed = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) enclosed += IsBlack(dib, x, y) && !reached[static_cast<std::size_t>(y * w + x)];
  }
  return enclosed;
}

struct Sprite {
  const char* what;
  int first, count;
};
void PrintTo(const Sprite& v, std::ostream* os) { *os << v.what; }
const Sprite kSprites[] = {
    {"character", kBitmapGlimmetFirst, kAnimationFrames},
    {"burst", kBitmapBurstFirst, kAnimationFrames},
    {"banner", kBitmapBanner, 1},
};

class SpriteArtTest : public ProgramResourcesTest, public ::testing::WithParamInterface<Sprite> {};

TEST_P(SpriteArtTest, BlackIsOnlyTheOutsideBackground) {
  for (int id = GetParam().first; id < GetParam().first + GetParam().count; ++id) {
    SCOPED_TRACE(id);
    const DibView dib = Bitmap(id);
    EXPECT_EQ(EnclosedBlackPixels(dib), 0);
    // The picture stands free of its edges, so nothing of it is cut off.
    for (int x = 0; x < dib.width; ++x) EXPECT_TRUE(IsBlack(dib, x, 0) && IsBlack(dib, x, dib.height - 1)) << "column " << x;
    for (int y = 0; y < dib.height; ++y) EXPECT_TRUE(IsBlack(dib, 0, y) && IsBlack(dib, dib.width - 1, y)) << "row " << y;
    // And it is not empty: a good share of it is drawn.
    int drawn = 0;
    for (int y = 0; y < dib.height; ++y) {
      for (int x = 0; x < dib.width; ++x) drawn += !IsBlack(dib, x, y);
    }
    EXPECT_GT(drawn, dib.width * dib.height / 5);
  }
}

TEST_P(SpriteArtTest, DarkestDrawnColoursAreNearBlackNotBlack) {
  const DibView dib = Bitmap(GetParam().first);
  int darkest = 255 * 3;
  for (const auto& [r, g, b] : UsedColours(dib)) {
    if (r + g + b > 0) darkest = std::min(darkest, r + g + b);
  }
  EXPECT_LT(darkest, 90) << "an outline or a fading glow should come close to black";
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteArtTest, ::testing::ValuesIn(kSprites),
                         [](const auto& info) { return std::string(info.param.what); });

class AnimationTest : public ProgramResourcesTest, public ::testing::WithParamInterface<Sprite> {
 protected:
  std::vector<DibView> Frames() {
    std::vector<DibView> out;
    for (int i = 0; i < GetParam().count; ++i) out.push_back(Bitmap(GetParam().first + i));
    return out;
  }
  static int Changed(const DibView& a, const DibView& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) n += ColourOf(a, a.Index(x, y)) != ColourOf(b, b.Index(x, y));
    }
    return n;
  }
};

TEST_P(AnimationTest, FramesShareOneColourTableThatFrameZeroUsesWhole) {
  const auto frames = Frames();
  const DibView& first = frames.front();
  const auto firstIndices = UsedIndices(first);
  const auto firstColours = UsedColours(first);
  // Entries frame 0 does not use are filler: black, so they add nothing when merged.
  for (int i = 0; i < 256; ++i) {
    if (!firstIndices.contains(i)) {
      EXPECT_EQ(ColourOf(first, i), Rgb(0, 0, 0)) << "entry " << i;
    }
  }
  EXPECT_EQ(firstColours.size(), firstIndices.size()) << "frame 0's colours are distinct";
  for (std::size_t f = 1; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(std::equal(first.colours.begin(), first.colours.end(), frames[f].colours.begin(), frames[f].colours.end()));
    for (const Rgb& c : UsedColours(frames[f])) EXPECT_TRUE(firstColours.contains(c));
  }
}

TEST_P(AnimationTest, EveryStepMovesAndNoStepJumps) {
  const auto frames = Frames();
  std::vector<int> steps;
  for (std::size_t f = 0; f + 1 < frames.size(); ++f) steps.push_back(Changed(frames[f], frames[f + 1]));
  std::vector<int> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  const int median = sorted[sorted.size() / 2];
  ASSERT_GT(median, 0);
  for (std::size_t f = 0; f < steps.size(); ++f) {
    EXPECT_GT(steps[f], 0) << "frames " << f << " and " << f + 1 << " are the same";
    EXPECT_LE(steps[f], 3 * median) << "a jump between frames " << f << " and " << f + 1;
  }
  // One sweep, not a loop: the two ends are the farthest apart.
  EXPECT_GT(Changed(frames.front(), frames.back()), 2 * median);
}

const Sprite kAnimations[] = {kSprites[0], kSprites[1]};
INSTANTIATE_TEST_SUITE_P(Animations, AnimationTest, ::testing::ValuesIn(kAnimations),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ProgramResourcesTest, MergedImagesFitTheIdentityPalette) {
  std::set<Rgb> all;
  for (int id : {kBitmapGlimmetFirst, kBitmapBurstFirst, kBitmapNightSky, kBitmapBanner, kBitmapStarDot}) {
    auto used = UsedColours(Bitmap(id));
    all.insert(used.begin(), used.end());
  }
  EXPECT_LE(all.size(), 236u);
  EXPECT_GE(all.size(), 120u) << "the art has room for soft shading";
  RecordProperty("merged_colours", static_cast<int>(all.size()));
}

TEST_F(ProgramResourcesTest, BannerUsesAllSixtyDistinctColours) {
  const DibView banner = Bitmap(kBitmapBanner);
  EXPECT_EQ(UsedIndices(banner).size(), 60u);
  EXPECT_EQ(UsedColours(banner).size(), 60u);
}

TEST_F(ProgramResourcesTest, NightSkyIsSparseAndRepeatsEveryTwoHundredPixels) {
  const DibView sky = Bitmap(kBitmapNightSky);
  ASSERT_EQ(sky.width, 212);
  ASSERT_EQ(sky.height, 201);
  EXPECT_EQ(ColourOf(sky, 0), Rgb(0, 0, 0));
  EXPECT_EQ(UsedIndices(sky).size(), 10u) << "every colour of the table is used";
  EXPECT_EQ(UsedColours(sky).size(), 10u);
  int lit = 0;
  for (int y = 0; y < sky.height; ++y) {
    for (int x = 0; x < sky.width; ++x) lit += !IsBlack(sky, x, y);
  }
  EXPECT_GE(lit, 200);
  EXPECT_LE(lit, 800);
  for (int y = 0; y < sky.height; ++y) {
    for (int x = 200; x < sky.width; ++x) ASSERT_EQ(sky.Index(x, y), sky.Index(x - 200, y)) << x << "," << y;
  }
  for (int x = 0; x < sky.width; ++x) ASSERT_EQ(sky.Index(x, 200), sky.Index(x, 0)) << x;
  // Stars are faint: the brightest is a star, not a lamp, and most are dim.
  int dim = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      auto [r, g, b] = ColourOf(sky, sky.Index(x, y));
      dim += (r + g + b > 0 && r + g + b < 300);
    }
  }
  EXPECT_GT(dim, lit / 2);
}

}  // namespace

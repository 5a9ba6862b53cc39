// The frame step: bursts, characters, field stars, the banner, the sound
// choice, and the step's freedom from allocation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "gfx/Blitters.h"
#include "platform/Rand.h"
#include "saver/DirectionTables.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

TEST(DirectionTables, AreSineAndNegativeCosineRoundedToSixPlaces) {
  constexpr double kPi = 3.14159265358979323846;
  for (int k = 0; k < kDirections; ++k) {
    const double a = 2 * kPi * k / kDirections;
    EXPECT_DOUBLE_EQ(kSinTable[k] + 0.0, std::round(std::sin(a) * 1e6) / 1e6 + 0.0) << k;
    EXPECT_DOUBLE_EQ(kNegCosTable[k] + 0.0, std::round(-std::cos(a) * 1e6) / 1e6 + 0.0) << k;
  }
}

class FrameStep : public ::testing::Test {
 protected:
  void SetUp() override { f = run.Start(); }
  SaverRun run;
  CMainFrame* f = nullptr;
};

TEST_F(FrameStep, TheFirstStepLaunchesABurstWithASound) {
  run.Step();
  const RECT& first = *f->m_pBursts[0]->GetRect();
  EXPECT_GE(first.left, 100);
  EXPECT_LE(first.left, 640 - 100);
  EXPECT_GE(first.top, 100);
  EXPECT_LE(first.top, 480 - 100);
  for (int i = 0; i < 16; ++i) {
    const CSprite& s = *f->m_pBursts[i];
    EXPECT_EQ(s.m_bActive, 1);
    EXPECT_EQ(const_cast<CSprite&>(s).GetRect()->left, first.left);
    EXPECT_EQ(const_cast<CSprite&>(s).GetRect()->top, first.top);
    // Star i flies in direction 2i at a speed of 6 to 30.
    const double speed = std::hypot(s.m_dx, s.m_dy);
    EXPECT_GE(speed, 6 - 1e-3);
    EXPECT_LE(speed, 30 + 1e-3);
  }
  EXPECT_EQ(f->m_pBursts[0]->m_dx, 0.0);
  EXPECT_LT(f->m_pBursts[0]->m_dy, 0.0);
  EXPECT_EQ(f->m_pBursts[8]->m_dx, 0.0);
  EXPECT_GT(f->m_pBursts[8]->m_dy, 0.0);
  EXPECT_GT(f->m_pBursts[4]->m_dx, 0.0);
  EXPECT_EQ(g_dBurstStarsDone, 0.0);
  ASSERT_EQ(run.Backend().SoundsPlayed(), 1u);
}

TEST_F(FrameStep, BurstPointsKeepAHundredPixelsFromEveryEdge) {
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  for (int i = 0; i < 2000; ++i) {
    f->LaunchBurst();
    const RECT& r = *f->m_pBursts[0]->GetRect();
    minX = std::min<int>(minX, r.left);
    maxX = std::max<int>(maxX, r.left);
    minY = std::min<int>(minY, r.top);
    maxY = std::max<int>(maxY, r.top);
  }
  EXPECT_EQ(minX, 100);
  EXPECT_EQ(maxX, 640 - 100);
  EXPECT_EQ(minY, 100);
  EXPECT_EQ(maxY, 480 - 100);
}

TEST_F(FrameStep, ABurstStarAtSpeedSixRisesFiveFiveFiveFour) {
  run.Step();  // launches the first burst
  CSprite& s = *f->m_pBursts[0];
  s.MoveTo(300, 300);
  s.m_dx = kSinTable[0] * 6;
  s.m_dy = kNegCosTable[0] * 6;
  const int expected[] = {-5, -5, -5, -4, -4};
  for (int dy : expected) {
    const int before = s.GetRect()->top;
    run.Step();
    EXPECT_EQ(s.GetRect()->top - before, dy);
    EXPECT_EQ(s.GetRect()->left, 300);
  }
}

struct LeavingCase {
  const char* what;
  int x, y;  // top-left before the step
  bool leaves;
};

class BurstLeaving : public FrameStep, public ::testing::WithParamInterface<LeavingCase> {};

// The test uses the place before the move: row or column 0 has left, the last row or column has not.
TEST_P(BurstLeaving, OnTheEdgesOfTheScene) {
  const LeavingCase& c = GetParam();
  run.Step();
  CSprite& s = *f->m_pBursts[3];
  s.MoveTo(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y));
  s.m_dx = 0;
  s.m_dy = 0;
  const double doneBefore = g_dBurstStarsDone;
  run.Step();
  EXPECT_EQ(s.m_bActive, c.leaves ? 0 : 1) << c.what;
  EXPECT_EQ(g_dBurstStarsDone - doneBefore >= 1.0, c.leaves) << c.what;
  if (c.leaves) {
    EXPECT_EQ(s.GetRect()->left, c.x);
    EXPECT_EQ(s.GetRect()->top, c.y);
  }
}

// A burst star is 21 x 20.
INSTANTIATE_TEST_SUITE_P(Edges, BurstLeaving,
                         ::testing::Values(LeavingCase{"top on row 0", 300, 0, true},
                                           LeavingCase{"top on row 1", 300, 1, false},
                                           LeavingCase{"left on column 0", 0, 300, true},
                                           LeavingCase{"left on column 1", 1, 300, false},
                                           LeavingCase{"bottom on the last row", 300, 480 - 20, false},
                                           LeavingCase{"bottom past the last row", 300, 480 - 19, true},
                                           LeavingCase{"right on the last column", 640 - 21, 300, false},
                                           LeavingCase{"right past the last column", 640 - 20, 300, true}));

TEST_F(FrameStep, CharactersSwingTheirAnimationBackAndForth) {
  CSprite& c = *f->m_pChars[0];
  c.SetFrameIndex(29);
  run.Step();
  EXPECT_EQ(c.GetFrameIndex(), 28);
  run.Step();
  EXPECT_EQ(c.GetFrameIndex(), 27);
  c.SetFrameIndex(0);
  run.Step();
  EXPECT_EQ(c.GetFrameIndex(), 1);
  run.Step();
  EXPECT_EQ(c.GetFrameIndex(), 2);
}

TEST_F(FrameStep, ACharacterBouncesBeforeItMoves) {
  CSprite& c = *f->m_pChars[0];
  c.MoveTo(200, static_cast<std::int16_t>(480 - 159 + 3));  // bottom 3 beyond the scene
  c.m_dx = 2;
  c.m_dy = 4;
  run.Step();
  EXPECT_EQ(c.m_dy, -4);
  EXPECT_EQ(c.GetRect()->top, 480 - 159 + 3 - 4);
  EXPECT_EQ(c.GetRect()->left, 202);
  c.MoveTo(-1, 100);  // left edge past column 0
  c.m_dx = -3;
  run.Step();
  EXPECT_EQ(c.m_dx, 3);
  EXPECT_EQ(c.GetRect()->left, 2);
}

TEST_F(FrameStep, AFieldStarWrapsOnlyWhenWhollyPastTheRightEdge) {
  CSprite& on = *f->m_pStars[0];
  CSprite& past = *f->m_pStars[1];
  on.MoveTo(639, 10);  // right edge on the scene's width
  on.m_dx = 7;
  past.MoveTo(640, 20);  // right edge one past it
  run.Step();
  EXPECT_EQ(on.GetRect()->left, 646);
  EXPECT_EQ(on.GetRect()->top, 10);
  EXPECT_EQ(past.GetRect()->left, -2);
  EXPECT_GE(past.GetRect()->top, 0);
  EXPECT_LT(past.GetRect()->top, 480);
  EXPECT_GE(past.m_dx, 5);
  EXPECT_LE(past.m_dx, 10);
}

TEST_F(FrameStep, TheBannerStartsAtTheFourthBurstAndTurnsAtTheRightEdge) {
  CSprite& b = *f->m_pBanner;
  auto finishBurst = [&] {
    for (int i = 0; i < 16; ++i) f->m_pBursts[i]->MoveTo(-100, -100);
    run.Step();
  };
  for (int launch = 1; launch <= 3; ++launch) {
    finishBurst();
    EXPECT_EQ(b.m_dx, 0.0) << launch;
    EXPECT_EQ(g_nBannerWait, launch);
  }
  const int left = b.GetRect()->left;
  EXPECT_EQ(left, 10);
  finishBurst();
  EXPECT_EQ(b.m_dx, 1.0);
  EXPECT_EQ(g_nBannerWait, 0);
  run.Step();
  EXPECT_EQ(b.GetRect()->left, left + 1);
  // At the right edge: one step past it, then back.
  b.MoveTo(static_cast<std::int16_t>(640 - 131 + 1), b.GetRect()->top);
  run.Step();
  EXPECT_EQ(b.m_dx, -1.0);
  EXPECT_EQ(b.GetRect()->left, 640 - 131);
  finishBurst();
  EXPECT_EQ(g_nBannerWait, 0);
}

TEST_F(FrameStep, PresentsOnlyTheChangedPlaces) {
  run.Backend().RunUntilIdle();
  run.Step();
  run.Backend().RunUntilIdle();
  for (const RECT& r : run.Backend().LastPresented()) {
    EXPECT_LT((r.right - r.left) * (r.bottom - r.top), 640 * 480 / 4);
  }
}

// The random sequence must not depend on whether sound is on.
TEST(FrameStepSound, SoundOffDrawsTheSameNumbers) {
  auto nextAfter = [](const char* settings) {
    SaverRun run(RunOptions::Settings(settings).Seed(77));
    run.Start();
    run.Step(120);
    std::vector<int> s;
    for (int i = 0; i < 16; ++i) s.push_back(run.Frame().m_pBursts[i]->GetRect()->left);
    s.push_back(afx::rand());
    return std::pair{s, run.Backend().SoundsPlayed()};
  };
  const auto [on, played] = nextAfter("Sound=1\n");
  const auto [off, silent] = nextAfter("Sound=0\n");
  EXPECT_EQ(on, off);
  EXPECT_GT(played, 0u);
  EXPECT_EQ(silent, 0u);
}

TEST(FrameStepSound, SixInThirteenBurstsChooseTheFirstSound) {
  SaverRun run;
  CMainFrame* f = run.Start();
  int first = 0, bursts = 0;
  for (unsigned seed = 1; seed <= 26; ++seed) {
    afx::srand(seed);
    // The choice is the third number a launch draws.
    afx::rand();
    afx::rand();
    const bool one = afx::rand() % 13 < 6;
    afx::srand(seed);
    run.Backend().RunFor(2000);  // let any sound finish
    f->LaunchBurst();
    ASSERT_FALSE(run.Backend().Sounds().empty());
    const auto& image = run.Backend().Sounds().back().image;
    const auto* expected = static_cast<const std::uint8_t*>(one ? g_pSound1 : g_pSound2);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 64, expected)) << seed;
    first += one;
    ++bursts;
  }
  EXPECT_GT(first, 0);
  EXPECT_LT(first, bursts);
}

TEST(FrameStepRender, TheSameSeedGivesTheSamePixels) {
  auto render = [](unsigned seed) {
    SaverRun run(RunOptions::Screen(800, 600).Seed(seed));
    run.Start();
    for (int i = 0; i < 40; ++i) {
      run.Step();
      run.Backend().RunUntilIdle();
    }
    return run.ScreenRgb();
  };
  const auto a = render(5);
  EXPECT_EQ(a, render(5));
  EXPECT_NE(a, render(6));
}

}  // namespace

namespace {

// Every glimmet and the most stars, silent, at width x height.
RunOptions BusyScene(int width, int height) {
  RunOptions options = RunOptions::Settings("Sound=0\nNumBalls=1016\nNumStars=90\n");
  options.width = width;
  options.height = height;
  return options;
}

// The scene is shown straight from the surface, and each sprite tells the screen only the bands
// of its rectangle that can have changed. Over many steps (stars wrapping, bursts landing and
// starting again, characters bouncing off every edge) every surface pixel that changed in a
// step lies in what the screen was told that step, and the parts told are well under the
// rectangles presented.
TEST(FrameStepChanges, EveryChangedPixelIsInWhatTheScreenIsTold) {
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{333, 251}}) {
    SaverRun run(BusyScene(width, height));
    CMainFrame* f = run.Start();
    const BITMAPINFOHEADER& h = f->m_bmi.bmiHeader;
    const int stride = (h.biWidth + 3) & ~3;
    const auto at = [&](const std::vector<BYTE>& bits, int x, int y) {
      return bits[static_cast<std::size_t>(h.biHeight < 0 ? y : f->m_nHeight - 1 - y) * stride + x];
    };
    POINT origin{f->m_xOffset, f->m_yOffset};
    ClientToScreen(f->m_hWnd, &origin);
    const std::size_t size = static_cast<std::size_t>(stride) * f->m_nHeight;
    std::vector<RECT> told;
    const int screenWidth = TheScreen().Width(), screenHeight = TheScreen().Height();
    std::vector<bool> covered(static_cast<std::size_t>(screenWidth) * screenHeight);
    long long toldArea = 0, presentedArea = 0, changedPixels = 0;
    for (int step = 0; step < 400; ++step) {
      run.Backend().RunUntilIdle();
      TheScreen().TakeDirty(told);
      ASSERT_TRUE(TheScreen().Backed()) << "step " << step;
      const std::vector<BYTE> before(f->m_pBits, f->m_pBits + size);
      run.Step();
      for (CSprite* s : f->m_pChars)
        if (s) presentedArea += static_cast<long long>(s->GetRect()->right - s->GetRect()->left) * (s->GetRect()->bottom - s->GetRect()->top);
      TheScreen().TakeDirty(told);
      for (const RECT& r : told) toldArea += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
      const std::vector<BYTE> after(f->m_pBits, f->m_pBits + size);
      std::fill(covered.begin(), covered.end(), false);
      for (const RECT& r : told)
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, screenHeight); ++y)
          std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth + std::max<int>(r.left, 0),
                      std::max(0, std::min<int>(r.right, screenWidth) - std::max<int>(r.left, 0)), true);
      for (int y = 0; y < f->m_nHeight; ++y) {
        for (int x = 0; x < f->m_nWidth; ++x) {
          if (at(before, x, y) == at(after, x, y)) continue;
          ++changedPixels;
          const int sx = x + origin.x, sy = y + origin.y;
          if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) continue;
          ASSERT_TRUE(covered[static_cast<std::size_t>(sy) * screenWidth + sx])
              << width << " x " << height << ", step " << step << ": surface pixel " << x << ", " << y
              << " changed and the screen was not told";
        }
      }
    }
    EXPECT_GT(changedPixels, 0);
    // The characters' rectangles alone hold more than everything told.
    EXPECT_LT(toldArea, presentedArea) << width << " x " << height;
  }
}

// The surface as a frame step must leave it: the background, then each sprite drawn where it
// now is, in the step's drawing order, by the plain loops.
class ExpectedSurface {
 public:
  explicit ExpectedSurface(CMainFrame* f)
      : m_f(f), m_h(&f->m_bmi.bmiHeader), m_stride((m_h->biWidth + 3) & ~3),
        m_bytes(static_cast<std::size_t>(m_stride) * f->m_nHeight) {}

  // After a step: whether the surface is as expected, or where it differs.
  ::testing::AssertionResult Matches(int step) {
    CopyDibRect(m_h, m_bytes.data(), 0, 0, m_f->m_imgBackground.GetHeader(), m_f->m_imgBackground.GetBits(), 0, 0,
                static_cast<std::int16_t>(m_f->m_nWidth), static_cast<std::int16_t>(m_f->m_nHeight));
    // A burst is launched after the drawing, every star at one point: a step that launches one
    // has drawn none of its stars. Drawn stars have spread, each at least 4 pixels a step.
    bool launched = m_f->m_nBurstStars > 1;
    for (int i = 0; i < m_f->m_nBurstStars; ++i)
      launched = launched && m_f->m_pBursts[i]->m_bActive != 0 &&
                 *m_f->m_pBursts[i]->GetRect() == *m_f->m_pBursts[0]->GetRect();
    m_launches += launched;
    for (int i = 0; i < m_f->m_nBurstStars && !launched; ++i)
      if (m_f->m_pBursts[i]->m_bActive != 0) Draw(m_f->m_pBursts[i]);
    for (int i = 0; i < m_f->m_nChars; ++i) Draw(m_f->m_pChars[i]);
    for (int i = 0; i < m_f->m_nStars; ++i) Draw(m_f->m_pStars[i]);
    Draw(m_f->m_pBanner);
    const auto differs = std::mismatch(m_bytes.begin(), m_bytes.end(), m_f->m_pBits);
    if (differs.first == m_bytes.end()) return ::testing::AssertionSuccess();
    const auto at = differs.first - m_bytes.begin();
    const auto row = at / m_stride, x = at % m_stride;
    return ::testing::AssertionFailure() << m_f->m_nWidth << " x " << m_f->m_nHeight << ", step " << step
                                         << ": surface pixel " << x << ", "
                                         << (m_h->biHeight < 0 ? row : m_f->m_nHeight - 1 - row) << " is "
                                         << int{*differs.second} << ", not " << int{*differs.first};
  }
  int Launches() const { return m_launches; }

 private:
  void Draw(CSprite* s) {
    const CDibImage* image = s->GetImage();
    CopyDibRectTransparent(m_h, m_bytes.data(), s->GetRect()->left, s->GetRect()->top, image->GetHeader(),
                           image->GetBits(), 0, 0, image->GetWidth(), image->GetHeight(), 0);
  }

  CMainFrame* m_f;
  const BITMAPINFOHEADER* m_h;
  int m_stride;
  std::vector<BYTE> m_bytes;
  int m_launches = 0;
};

// No trails and nothing missing. Over many steps the characters bounce off every edge, field
// stars wrap and bursts land and start again.
TEST(FrameStepChanges, AfterEveryStepTheSurfaceIsTheBackgroundWithEachSpriteDrawnWhereItIs) {
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{333, 251}}) {
    SaverRun run(BusyScene(width, height));
    ExpectedSurface expected(run.Start());
    for (int step = 0; step < 400; ++step) {
      run.Step();
      run.Backend().RunUntilIdle();
      ASSERT_TRUE(expected.Matches(step));
    }
    EXPECT_GE(expected.Launches(), 3) << width << " x " << height << ": too few bursts for the test to mean much";
  }
}

}  // namespace

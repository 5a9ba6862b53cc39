// Scene set-up: scene size and centring, settings and their derivations,
// where every sprite starts, the first paint, and a set-up that cannot load.
#include <algorithm>
#include <set>

#include "app/Settings.h"
#include "platform/Cursor.h"
#include "platform/Resources.h"
#include "platform/Timers.h"
#include "res/ResourceIds.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

struct SceneSizeCase {
  int screenW, screenH;
  int sceneW, sceneH;
  int xOffset, yOffset;
};

class SceneSize : public ::testing::TestWithParam<SceneSizeCase> {};

TEST_P(SceneSize, ClampsToTheLargestSceneAndCentresIt) {
  const SceneSizeCase& c = GetParam();
  SaverRun run(RunOptions::Screen(c.screenW, c.screenH));
  CMainFrame* f = run.Start();
  EXPECT_EQ(f->m_nWidth, c.sceneW);
  EXPECT_EQ(f->m_nHeight, c.sceneH);
  EXPECT_EQ(f->m_xOffset, c.xOffset);
  EXPECT_EQ(f->m_yOffset, c.yOffset);
  EXPECT_TRUE(f->m_bSized);
  RECT window;
  f->GetWindowRect(&window);
  EXPECT_EQ(window.right - window.left, c.screenW);
  EXPECT_EQ(window.bottom - window.top, c.screenH);
  EXPECT_EQ(f->m_bmi.bmiHeader.biWidth, c.sceneW);
  EXPECT_EQ(std::abs(f->m_bmi.bmiHeader.biHeight), c.sceneH);
  EXPECT_EQ(f->m_bmi.bmiHeader.biBitCount, 8);
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneSize,
                         ::testing::Values(SceneSizeCase{640, 480, 640, 480, -1, -1},
                                           SceneSizeCase{1280, 1024, 1024, 768, 127, 127},
                                           SceneSizeCase{1024, 768, 1024, 768, -1, -1},
                                           SceneSizeCase{800, 600, 800, 600, -1, -1}));

TEST(SaverSetup, ReadsTheSettingsAndStartsTheTimer) {
  SaverRun run(RunOptions::Settings("NumStars=35\nNumBalls=1016\nType=1011\nSound=0\nADelay=100\nProtect=1\n"));
  CMainFrame* f = run.Construct();
  EXPECT_EQ(f->m_nNumStars, 35);
  EXPECT_EQ(f->m_nStars, 35);
  EXPECT_EQ(f->m_nChars, 32);
  EXPECT_EQ(f->m_nType, 1011);
  EXPECT_EQ(f->m_nMaxSpeed, 25);
  EXPECT_EQ(f->m_bSound, 0);
  EXPECT_EQ(f->m_nDelay, 100);
  EXPECT_EQ(f->m_bProtect, 1);
  EXPECT_EQ(f->m_nBurstStars, 16);
  EXPECT_EQ(f->m_nDirStep, 2);
  EXPECT_EQ(f->m_nTimerID, 1000u);
  EXPECT_EQ(f->m_ptLastMouse, (POINT{-1, -1}));
  EXPECT_TRUE(run.Backend().ScreenSaverRunning());
  EXPECT_FALSE(f->IsWindowVisible());
  // 32 characters, 16 burst stars, every field star within 5..25.
  for (int i = 0; i < 32; ++i) ASSERT_NE(f->m_pChars[i], nullptr);
  EXPECT_EQ(f->m_pChars[32], nullptr);
  for (int i = 0; i < f->m_nStars; ++i) {
    EXPECT_GE(f->m_pStars[i]->m_dx, 5);
    EXPECT_LE(f->m_pStars[i]->m_dx, 25);
  }
  // Sound off: nothing was found, loaded or locked.
  EXPECT_EQ(g_hrsrcSound1, nullptr);
  EXPECT_EQ(g_pSound1, nullptr);
  EXPECT_EQ(g_pSound2, nullptr);
}

TEST(SaverSetup, LoadsBothSoundsWhenSoundIsOn) {
  SaverRun run;
  run.Construct();
  EXPECT_NE(g_pSound1, nullptr);
  EXPECT_NE(g_pSound2, nullptr);
  EXPECT_NE(g_pSound1, g_pSound2);
}

struct StoredSettingsCase {
  const char* settings;
  int stars, chars, maxSpeed;
};

class StoredSettings : public ::testing::TestWithParam<StoredSettingsCase> {};

TEST_P(StoredSettings, ValuesTheDialogWouldRefuseStillGiveAWorkingScene) {
  const StoredSettingsCase& c = GetParam();
  SaverRun run(RunOptions::Settings(c.settings));
  CMainFrame* f = run.Start();
  EXPECT_EQ(f->m_nStars, c.stars);
  EXPECT_EQ(f->m_nChars, c.chars);
  EXPECT_EQ(f->m_nMaxSpeed, c.maxSpeed);
  run.Step(30);
  EXPECT_TRUE(run.Alive());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSettings,
                         ::testing::Values(StoredSettingsCase{"", 70, 8, 10},
                                           StoredSettingsCase{"NumStars=500\n", 90, 8, 10},
                                           StoredSettingsCase{"NumStars=-5\n", 0, 8, 10},
                                           StoredSettingsCase{"NumStars=5\n", 5, 8, 10},
                                           StoredSettingsCase{"Type=1012\nNumBalls=7\n", 70, 8, 10},
                                           StoredSettingsCase{"Type=1013\nNumBalls=1015\n", 70, 16, 55}));

TEST(SaverSetup, CharactersStartInsideTheRuleWithNoStillAxis) {
  std::set<int> xs, ys;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SaverRun run(RunOptions::Settings("NumBalls=1016\n").Seed(seed));
    CMainFrame* f = run.Construct();
    for (int i = 0; i < f->m_nChars; ++i) {
      const CSprite& c = *f->m_pChars[i];
      EXPECT_NE(c.m_dx, 0);
      EXPECT_NE(c.m_dy, 0);
      EXPECT_GE(std::abs(c.m_dx), 1);
      EXPECT_LE(std::abs(c.m_dx), 4);
      EXPECT_EQ(c.m_nFrameDir, 1);
      RECT r = *const_cast<CSprite&>(c).GetRect();
      xs.insert(r.left);
      ys.insert(r.top);
      EXPECT_EQ(r.right - r.left, 89);
      EXPECT_EQ(r.bottom - r.top, 159);
    }
  }
  // 640 x 480: from 200 to 374 across and 200 to 214 down.
  EXPECT_EQ(*xs.begin() >= 200 && *xs.rbegin() <= 374, true) << *xs.begin() << ".." << *xs.rbegin();
  EXPECT_GE(*ys.begin(), 200);
  EXPECT_LE(*ys.rbegin(), 214);
  EXPECT_GT(ys.size(), 10u);  // the whole range is used, not one place
}

TEST(SaverSetup, BannerRestsInTheBottomLeftCornerAndBurstStarsWaitOutside) {
  SaverRun run;
  CMainFrame* f = run.Construct();
  EXPECT_EQ(f->m_pBanner->GetRect()->left, 10);
  EXPECT_EQ(f->m_pBanner->GetRect()->top, 480 - 79);
  EXPECT_EQ(f->m_pBanner->m_dx, 0.0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(f->m_pBursts[i]->m_bActive, 1);
    EXPECT_EQ(f->m_pBursts[i]->GetRect()->left, -100);
    EXPECT_EQ(f->m_pBursts[i]->GetRect()->top, -100);
  }
}

// Every sprite frame is drawn from the index of its opaque spans, made from its remapped pixels.
TEST(SaverSetup, EverySpriteFrameIsIndexedForDrawing) {
  SaverRun run;
  CMainFrame* f = run.Construct();
  for (const CPtrArray* set : {&f->m_framesChar, &f->m_framesBurst, &f->m_framesBanner, &f->m_framesStar}) {
    ASSERT_GT(set->GetSize(), 0);
    for (int i = 0; i < set->GetSize(); ++i) {
      const auto* image = static_cast<const CDibImage*>(set->GetAt(i));
      const OpaqueSpans* spans = image->GetOpaqueSpans(0);
      ASSERT_NE(spans, nullptr) << "frame " << i;
      EXPECT_EQ(spans->Bits(), image->GetBits());
      // A frame has pixels of both kinds: the spans neither cover all of it nor nothing.
      std::size_t opaque = 0;
      for (int y = 0; y < spans->Height(); ++y)
        for (const OpaqueSpans::Span& r : spans->Row(y)) opaque += r.end - r.begin;
      EXPECT_GT(opaque, 0u) << "frame " << i;
      if (spans->Width() * spans->Height() > 1) {
        EXPECT_LT(opaque, static_cast<std::size_t>(spans->Width()) * spans->Height()) << "frame " << i;
      }
    }
  }
}

// Scenes smaller than the placement rules assume: every sprite still starts
// where it fits and the scene runs.
class SmallScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SmallScreen, PlacesWithinWhatFits) {
  const auto [w, h] = GetParam();
  SaverRun run(RunOptions::Screen(w, h));
  CMainFrame* f = run.Start();
  for (int i = 0; i < f->m_nChars; ++i) {
    const RECT& r = *f->m_pChars[i]->GetRect();
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    if (w >= 89) {
      EXPECT_LE(r.right, w);
    }
    if (h >= 159) {
      EXPECT_LE(r.bottom, h);
    }
  }
  run.Step(200);
  EXPECT_TRUE(run.Alive());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallScreen,
                         ::testing::Values(std::pair{465, 465}, std::pair{320, 200}, std::pair{199, 150},
                                           std::pair{64, 48}, std::pair{640, 120}));

TEST(SaverPaint, BeforeMaximiseTheWindowShowsBlackOnly) {
  SaverRun run;
  CMainFrame* f = run.Construct();
  f->ShowWindow(SW_SHOW);
  f->UpdateWindow();
  run.Backend().RunUntilIdle();
  EXPECT_FALSE(f->m_bSized);
  const PaletteScreen& s = TheScreen();
  for (std::uint8_t index : s.Pixels()) {
    const PALETTEENTRY& e = s.HardwarePalette()[index];
    ASSERT_EQ(e.peRed | e.peGreen | e.peBlue, 0);
  }
}

TEST(SaverPaint, AfterMaximiseTheScreenShowsTheSurface) {
  SaverRun run;
  CMainFrame* f = run.Start();
  // Offsets (-1, -1): surface pixel (x, y) is on screen at (x - 1, y - 1).
  const BITMAPINFOHEADER& h = f->m_bmi.bmiHeader;
  const int stride = (h.biWidth + 3) & ~3;
  for (int y : {1, 100, 479}) {
    for (int x : {1, 300, 639}) {
      const int row = h.biHeight < 0 ? y : (f->m_nHeight - 1 - y);
      EXPECT_EQ(TheScreen().At(x - 1, y - 1), f->m_pBits[row * stride + x]) << x << "," << y;
    }
  }
}

// The night sky is laid from its tile every 200 rows and columns, so erasing can read one period
// of the snapshot's rows, and of those only their first columns; a scene no taller than that has
// nothing that repeats.
TEST(SaverSetup, TheSnapshotsRowsRepeatEvery200Rows) {
  const struct {
    int width, height;
    bool kept;
  } cases[] = {{1024, 768, true}, {640, 480, true}, {320, 200, false}};
  for (const auto& c : cases) {
    RunOptions options = RunOptions::Settings("Sound=0\n");
    options.width = c.width;
    options.height = c.height;
    SaverRun run(options);
    CMainFrame* f = run.Start();
    const RepeatingRows* rows = f->m_imgBackground.GetRepeatingRows();
    EXPECT_EQ(rows != nullptr, c.kept) << c.width << " x " << c.height;
    if (rows) {
      EXPECT_TRUE(rows->RepeatsAcross()) << c.width << " x " << c.height;
    }
  }
}

TEST(SaverPaint, OtherSizeNotificationsChangeNothing) {
  SaverRun run;
  CMainFrame* f = run.Construct();
  f->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
  EXPECT_FALSE(f->m_bSized);
  EXPECT_EQ(f->m_xOffset, 0);
  EXPECT_EQ(f->m_cxClient, 0);
}

TEST(SaverSystemCommands, ScreenSaveIsDropped) {
  SaverRun run;
  CMainFrame* f = run.Start();
  f->SendMessage(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  run.Backend().RunUntilIdle();
  EXPECT_TRUE(run.Alive());
  EXPECT_TRUE(run.Backend().ScreenSaverRunning());
}

// The close command is input like a key (see the input tests): it ends an
// unprotected saver through the full end sequence.
TEST(SaverSystemCommands, CloseEndsLikeAKey) {
  SaverRun run;
  CMainFrame* f = run.Start();
  f->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(run.Alive());
  EXPECT_FALSE(run.Backend().ScreenSaverRunning());
}

TEST(SaverSetup, TheCursorIsHidden) {
  SaverRun run;
  CMainFrame* f = run.Start();
  EXPECT_TRUE(f->OnSetCursor(f, 1, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), nullptr);
}

// A picture or a sound that cannot be loaded stops the set-up: the failure
// names the resource, nothing runs, and the running notice is withdrawn.
class MissingResource : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(MissingResource, StopsTheSetUpAndSaysWhich) {
  const auto [id, type] = GetParam();
  SaverRun run;
  // Replace the resource by one that does not load.
  static const std::uint8_t junk[] = {1, 2, 3};
  RegisterResource(std::string(type) == "bitmap" ? ResName(RT_BITMAP) : ResName("sound"), id, junk);
  CMainFrame* f = run.Construct();
  EXPECT_NE(f->SetupError().find(std::to_string(id)), std::string::npos) << f->SetupError();
  EXPECT_EQ(f->m_hWnd, nullptr);
  EXPECT_FALSE(run.Backend().ScreenSaverRunning());
  EXPECT_EQ(g_hSound1, nullptr);
  delete f;
}

INSTANTIATE_TEST_SUITE_P(Resources, MissingResource,
                         ::testing::Values(std::pair{kBitmapNightSky, "bitmap"}, std::pair{kBitmapGlimmetFirst + 7, "bitmap"},
                                           std::pair{kBitmapStarDot, "bitmap"}, std::pair{kSoundCracklingPop, "sound"},
                                           std::pair{kSoundWhistlingBurst, "sound"}));

}  // namespace

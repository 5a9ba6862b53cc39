// The saver as a desktop daemon's module, with options given for one run,
// and filling the whole screen: what each changes and what stays as it was.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/Settings.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunOverrides, GivenValuesWinOverTheFileForTheRunAndNeverReachIt) {
  SaverRun run(RunOptions::Settings("NumStars=35\nNumBalls=1014\nType=1010\nSound=1\nADelay=50\n"));
  const std::filesystem::path file = GetWindowsDirectory() / "Quorp.ini";
  const std::string before = FileText(file);
  settings::OverrideForRun("NumStars", 90);
  settings::OverrideForRun("NumBalls", settings::kNumBalls32);
  settings::OverrideForRun("Type", settings::kTypeFastest);
  settings::OverrideForRun("Sound", 0);
  CMainFrame* f = run.Start();
  EXPECT_EQ(f->m_nStars, 90);
  EXPECT_EQ(f->m_nChars, 32);
  for (int i = 0; i < 32; ++i) EXPECT_NE(f->m_pChars[i], nullptr);
  EXPECT_EQ(f->m_nMaxSpeed, 55);
  EXPECT_EQ(f->m_nDelay, 50) << "ADelay was not given: the file's value";
  EXPECT_EQ(g_pSound1, nullptr);
  run.Step(400);  // bursts come and go, silently
  EXPECT_TRUE(run.Backend().Sounds().empty());
  EXPECT_EQ(FileText(file), before);
}

TEST(RunOverrides, SoundGivenOnPlaysWhereTheFileSaysOff) {
  SaverRun run(RunOptions::Settings("Sound=0\n"));
  settings::OverrideForRun("Sound", 1);
  run.Start();
  run.Step();  // the first burst
  EXPECT_EQ(run.Backend().Sounds().size(), 1u);
}

// A module's input is its daemon's: nothing a user does ends it, and it asks
// no password even when the file says so.
struct ModuleInputCase {
  const char* name;
  std::function<void(HeadlessBackend&)> act;
};

class ModuleInput : public ::testing::TestWithParam<ModuleInputCase> {};

TEST_P(ModuleInput, EndsNothingAndAsksNothing) {
  SaverRun run(RunOptions::Settings("Protect=1\n"));
  SetModuleMode(true);
  CMainFrame* f = run.Start();
  EXPECT_EQ(f->m_bProtect, 0);
  run.Backend().MouseMove(10, 10);
  run.Backend().RunUntilIdle();
  GetParam().act(run.Backend());
  run.Backend().RunFor(500);
  EXPECT_TRUE(run.Alive()) << GetParam().name;
  EXPECT_EQ(CWnd::FindWindow(nullptr, "Password please"), nullptr) << GetParam().name;
  EXPECT_FALSE(run.Backend().InputGrabbed());
}

INSTANTIATE_TEST_SUITE_P(
    Events, ModuleInput,
    ::testing::Values(ModuleInputCase{"a key", [](HeadlessBackend& b) { b.Key('A'); }},
                      ModuleInputCase{"alt with a key", [](HeadlessBackend& b) { b.AltKey('X'); }},
                      ModuleInputCase{"clicks", [](HeadlessBackend& b) {
                                        for (int button = 0; button < 3; ++button) b.Click(button, 20, 20);
                                      }},
                      ModuleInputCase{"a move", [](HeadlessBackend& b) { b.MouseMove(200, 100); }},
                      ModuleInputCase{"another application", [](HeadlessBackend& b) { b.OtherApplicationActivated(); }}));

TEST(ModuleRun, GivesNoRunningNoticeAndItsEndReleasesTheSounds) {
  SaverRun run;
  SetModuleMode(true);
  CMainFrame* f = run.Start();
  run.Step();
  EXPECT_TRUE(run.Backend().RunningNotices().empty()) << "the daemon tells the desktop itself";
  f->EndSaver();
  EXPECT_FALSE(run.Alive());
  EXPECT_EQ(g_hSound1, nullptr);
  EXPECT_TRUE(run.Backend().RunningNotices().empty());
}

TEST(ModuleRun, TheFullScreenSaverStillEndsOnAKeyAfterAModuleRan) {
  {
    SaverRun module;
    SetModuleMode(true);
    module.Start();
  }
  SaverRun run;
  run.Start();
  run.Backend().Key('A');
  run.Backend().RunUntilIdle();
  EXPECT_FALSE(run.Alive());
}

struct FillCase {
  int screenW, screenH;
  int reachX, reachY;  // glimmets get past these in a while (0: the unfilled scene reaches as far)
};

class FillScreen : public ::testing::TestWithParam<FillCase> {};

// The scene is one pixel larger than the screen, so that the centring rule's
// offset of -1 leaves no black row or column; the sky is tiled to its edges.
TEST_P(FillScreen, TheSceneCoversTheWholeScreen) {
  const FillCase& c = GetParam();
  RunOptions options = RunOptions::Screen(c.screenW, c.screenH);
  options.settings = "FillScreen=1\nNumBalls=1016\n";
  SaverRun run(options);
  CMainFrame* f = run.Start();
  EXPECT_EQ(f->m_nWidth, c.screenW + 1);
  EXPECT_EQ(f->m_nHeight, c.screenH + 1);
  EXPECT_EQ(f->m_xOffset, -1);
  EXPECT_EQ(f->m_yOffset, -1);
  run.Step(300);
  // Every pixel of the screen shows the scene's pixel one right and down of it: no frame is left.
  const PaletteScreen& screen = TheScreen();
  const BITMAPINFOHEADER& h = f->m_bmi.bmiHeader;
  const int stride = (h.biWidth + 3) & ~3;
  auto scene = [&](int x, int y) {
    const int row = h.biHeight > 0 ? h.biHeight - 1 - y : y;
    return f->m_pBits[static_cast<std::size_t>(row) * stride + x];
  };
  int mismatched = 0;
  for (int y = 0; y < c.screenH; ++y)
    for (int x = 0; x < c.screenW; ++x) mismatched += screen.At(x, y) != scene(x + 1, y + 1);
  EXPECT_EQ(mismatched, 0);
  // The glimmets bounce about the whole scene, not only its first 1024 x 768.
  if (c.reachX == 0) return;
  int right = 0, bottom = 0;
  for (int step = 0; step < 3000 && (right <= c.reachX || bottom <= c.reachY); ++step) {
    run.Step();
    for (int i = 0; i < f->m_nChars; ++i) {
      right = std::max<int>(right, f->m_pChars[i]->GetRect()->right);
      bottom = std::max<int>(bottom, f->m_pChars[i]->GetRect()->bottom);
    }
  }
  EXPECT_GT(right, c.reachX);
  EXPECT_GT(bottom, c.reachY);
}

INSTANTIATE_TEST_SUITE_P(Screens, FillScreen, ::testing::Values(FillCase{1920, 1080, 1800, 1000},
                                                                FillCase{1280, 1024, 1200, 950},
                                                                FillCase{640, 480, 0, 0}));

TEST(FillScreen, OffByDefaultTheSceneStopsAt1024By768) {
  SaverRun run(RunOptions::Screen(1920, 1080));
  CMainFrame* f = run.Start();
  EXPECT_EQ(f->m_nWidth, 1024);
  EXPECT_EQ(f->m_nHeight, 768);
}

}  // namespace

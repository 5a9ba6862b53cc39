// A protected saver with the real password prompt, typed at on the virtual clock.
#include <string>

#include "platform/MessageBox.h"
#include "platform/WinUser.h"
#include "tests/saver/SaverTestSupport.h"
#include "ui/PasswordScrambler.h"

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

std::string ProtectedWith(std::string password) {
  ScramblePassword(password);
  return "Protect=1\nPassword=" + password + "\n";
}

class RealPrompt : public ::testing::Test {
 protected:
  RealPrompt() : run(RunOptions::Settings(ProtectedWith("Glow4"))) {}
  void SetUp() override {
    f = run.Start();
    f->m_onStepDone = [this] { ++steps; };
  }
  HeadlessBackend& B() { return run.Backend(); }
  // Once the prompt is up, types and presses Enter.
  void AnswerLater(std::string typed) {
    B().After(100, [this, typed] {
      opened = FindWindow(nullptr, kPasswordPromptCaption) != nullptr;
      B().Type(typed);
      B().Key(VK_RETURN);
    });
  }
  SaverRun run;
  CMainFrame* f = nullptr;
  int steps = 0;
  bool opened = false;
};

TEST_F(RealPrompt, TheStoredPasswordInAnyCaseEnds) {
  AnswerLater("glow4");
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(run.Alive());
  EXPECT_FALSE(B().ScreenSaverRunning());
}

TEST_F(RealPrompt, EscapeKeepsItRunningAndTheStepsWentOnBehindIt) {
  B().After(500, [this] {
    opened = FindWindow(nullptr, kPasswordPromptCaption) != nullptr;
    B().Key(VK_ESCAPE);
  });
  f->SendMessage(WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(run.Alive());
  EXPECT_EQ(FindWindow(nullptr, kPasswordPromptCaption), nullptr);
  EXPECT_GE(steps, 8);  // about 9 ticks in 500 ms
  EXPECT_EQ(g_dwQuietUntil, B().Now() + 300);
}

// The running scene is shown straight from the surface (the screen keeps no copy of it); the
// prompt over it stops that until the scene is whole again, and the screen always shows the
// surface where nothing covers it.
TEST_F(RealPrompt, BehindThePromptTheScreenCopiesTheSceneAndAfterItReadsTheSurfaceAgain) {
  const BITMAPINFOHEADER& h = f->m_bmi.bmiHeader;
  const int stride = (h.biWidth + 3) & ~3;
  const auto showsSurface = [&](const RECT& skip) -> ::testing::AssertionResult {
    for (int y = 1; y < f->m_nHeight; ++y) {
      const int row = h.biHeight < 0 ? y : (f->m_nHeight - 1 - y);
      for (int x = 1; x < f->m_nWidth; ++x) {
        const int sx = x - 1, sy = y - 1;  // the surface sits at (-1, -1)
        if (sx >= skip.left && sx < skip.right && sy >= skip.top && sy < skip.bottom) continue;
        if (TheScreen().At(sx, sy) != f->m_pBits[row * stride + x])
          return ::testing::AssertionFailure() << "screen (" << sx << ", " << sy << ")";
      }
    }
    return ::testing::AssertionSuccess();
  };
  B().RunFor(300);
  EXPECT_TRUE(TheScreen().Backed());
  EXPECT_TRUE(showsSurface(RECT{}));
  RECT prompt{};
  bool backedUnderPrompt = true;
  B().After(500, [&] {
    HWND w = FindWindow(nullptr, kPasswordPromptCaption);
    ASSERT_NE(w, nullptr);
    GetWindowRect(w, &prompt);
    backedUnderPrompt = TheScreen().Backed();
    EXPECT_TRUE(showsSurface(prompt));
    B().Key(VK_ESCAPE);
  });
  f->SendMessage(WM_LBUTTONDOWN, 0, 0);
  EXPECT_FALSE(backedUnderPrompt);
  EXPECT_GT(prompt.right - prompt.left, 0);
  B().RunFor(300);
  EXPECT_TRUE(TheScreen().Backed());
  EXPECT_TRUE(showsSurface(RECT{}));
}

TEST_F(RealPrompt, LeftAloneItGivesUpAfterEightSecondsAndTheSaverRunsOn) {
  const DWORD start = B().Now();
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_GE(B().Now() - start, 8000u);
  EXPECT_TRUE(run.Alive());
  EXPECT_GT(steps, 140);
  B().RunFor(200);
  EXPECT_TRUE(run.Alive());
}

TEST_F(RealPrompt, AWrongPasswordIsRefusedAndTheSaverRunsOn) {
  AnswerLater("Dim");
  B().After(500, [this] { B().Key(VK_ESCAPE); });  // gives up
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(opened);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, "The password you typed is not correct. Try typing it again.");
  EXPECT_TRUE(run.Alive());
  EXPECT_TRUE(B().ScreenSaverRunning());
}

// The key that wakes the saver also types its character; that character belongs
// to the saver, not to the prompt the key opens.
TEST_F(RealPrompt, TheWakingKeysCharacterStaysOutOfThePassword) {
  B().After(100, [this] {
    B().KeyUp('A');
    B().Type("Glow4");
    B().Key(VK_RETURN);
  });
  B().KeyDown('A');
  B().Char('a');
  B().RunUntilIdle();
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_FALSE(run.Alive());
}

}  // namespace

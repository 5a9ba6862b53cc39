// zumbly as an XScreenSaver module on a real X server: it draws in a plain
// window of another client, follows its size, ends on nothing but a signal
// or the window's destruction, and leaves that window as it found it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include <thread>

#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/PlainXWindow.h"

namespace {

using namespace std::chrono_literals;

std::string Describe(const PlainXWindow::Look& l) {
  std::string text = "{" + std::to_string(l.x) + "," + std::to_string(l.y) + " " + std::to_string(l.width) + "x" +
                     std::to_string(l.height) + " map " + std::to_string(l.mapState) + " masks " +
                     std::to_string(l.ownEventMask) + "/" + std::to_string(l.allEventMasks) + " colormap " +
                     std::to_string(l.colormap) + " override " + std::to_string(l.overrideRedirect) + " gravity " +
                     std::to_string(l.bitGravity) + " children " + std::to_string(l.children) + " properties";
  for (const std::string& p : l.properties) text += " " + p;
  return text + "}";
}

class ModuleMode : public DesktopTest {
 protected:
  static constexpr unsigned long kBackground = 0x336699;  // the window's own colour, never the scene's

  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) return;
    m_window = std::make_unique<PlainXWindow>(m_server->Display(), kLeft, kTop, 800, 600, kBackground);
    ASSERT_NE(m_window->Id(), 0u) << "the test's own window could not be made";
  }

  Rect WindowRect(int width, int height) const { return Rect{kLeft, kTop, kLeft + width, kTop + height}; }

  static constexpr int kLeft = 100, kTop = 80;
  std::unique_ptr<PlainXWindow> m_window;
};

TEST_F(ModuleMode, DrawsInTheWindowFollowsItsSizeAndInputEndsNothing) {
  m_sandbox.WriteSettings("[Animate]\nNumBalls=1016\n");
  const PlainXWindow::Look before = m_window->Read();
  auto module = StartZumbly(std::vector<std::string>{"-window-id", m_window->HexId()}, {});
  ASSERT_TRUE(module);

  const Rect big = WindowRect(800, 600);
  auto shot = WaitForShot(*module, [&](const RgbImage& s) { return SceneShownIn(s, big); });
  ASSERT_TRUE(shot) << "no scene in the window; " << (module->Running() ? "still runs" : "ended") << ": "
                    << module->Stderr();
  // An 800 x 600 window gets an 800 x 600 scene one pixel up and left of it: only its last column
  // and row keep the window's own background, and nothing is drawn outside the window.
  const Rect outsideBelow{0, big.bottom, kScreenWidth, kScreenHeight};
  const Rect outsideRight{big.right, 0, kScreenWidth, big.bottom};
  EXPECT_EQ(CountNonBlack(*shot, outsideBelow) + CountNonBlack(*shot, outsideRight), 0);
  int background = 0;
  BoundsOfColour(*shot, big, kBackground, &background);
  EXPECT_EQ(background, 0) << "the module does not cover its window";

  // The settings program's preview is small: the scene becomes that small and stays inside.
  // The X server fills the resized window with its background, and what the old scene still
  // presents lands on that until the module has started again at the new size: so the shot
  // waited for is one where the new scene covers the window.
  m_window->Resize(320, 240);
  const Rect small = WindowRect(320, 240);
  const Rect vacated{small.right, big.top, big.right, big.bottom};
  std::optional<RgbImage> last;
  shot = WaitForShot(*module, [&](const RgbImage& s) {
    last = s;
    int uncovered = 0;
    BoundsOfColour(s, small, kBackground, &uncovered);
    return uncovered == 0 && SceneShownIn(s, small) && CountNonBlack(s, vacated) == 0;
  });
  if (!shot && last) {
    BoundsOfColour(*last, small, kBackground, &background);
    ADD_FAILURE() << "the last shot: " << background << " pixels of the window's background in it, "
                  << CountNonBlack(*last, vacated) << " pixels drawn outside it";
  }
  ASSERT_TRUE(shot) << "the module does not cover its resized window: " << module->Stderr();
  EXPECT_EQ(CountNonBlack(*shot, Rect{small.left, small.bottom, big.right, big.bottom}), 0);
  const auto moved = WaitForShot(*module, [&](const RgbImage& s) { return CountDifferent(*shot, s, small) > 0; });
  EXPECT_TRUE(moved) << "the scene does not move in the resized window";

  // Keys, clicks and movements over the window are the daemon's, not ours.
  X("xdotool mousemove 200 150 sleep 0.1 mousemove 250 170 click 1 key space key Escape");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(module->Running()) << "input ended the module: " << module->Stderr();

  ASSERT_EQ(::kill(module->Pid(), SIGTERM), 0);
  const auto start = std::chrono::steady_clock::now();
  const auto status = module->WaitForExit(kEventDeadline);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(status) << "still running after SIGTERM";
  EXPECT_EQ(*status, 0) << module->Stderr();
  RecordProperty("sigterm_to_exit_ms", static_cast<int>(took.count()));

  // The window is the owner's again, as it was except for its new size.
  PlainXWindow::Look after = m_window->Read();
  EXPECT_EQ(after.width, 320);
  after.width = before.width;
  after.height = before.height;
  EXPECT_EQ(after, before) << "the module left the window changed: " << Describe(before) << " became "
                           << Describe(after);
}

// The daemon gives the window through XSCREENSAVER_WINDOW and --root; destroying it ends the module.
TEST_F(ModuleMode, TheWindowDestroyedEndsItWithStatusZero) {
  auto module = StartZumbly(std::vector<std::string>{"--root", "--no-sound"}, {"XSCREENSAVER_WINDOW=" + m_window->HexId()});
  ASSERT_TRUE(module);
  ASSERT_TRUE(WaitForShot(*module, [&](const RgbImage& s) { return SceneShownIn(s, WindowRect(800, 600)); }))
      << module->Stderr();
  m_window->Destroy();
  const auto status = module->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "still running with its window gone";
  EXPECT_EQ(*status, 0) << module->Stderr();
  // An X error reported by Xlib (or anything the program says) would mean the destruction was not taken as an end.
  const std::string errors = module->Stderr();
  EXPECT_EQ(errors.find("X Error"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("zumbly:"), std::string::npos) << errors;
}

// The X server fills an uncovered part with the window's background; the module must paint it again.
TEST_F(ModuleMode, APartUncoveredIsDrawnAgain) {
  // Slow and sparse, so that the moving sprites cannot paint the part over again in the meantime.
  auto module = StartZumbly(
      std::vector<std::string>{"-window-id", m_window->HexId(), "--no-sound", "--delay", "100", "--stars", "20",
                               "--glimmets", "8"},
      {});
  ASSERT_TRUE(module);
  ASSERT_TRUE(WaitForShot(*module, [&](const RgbImage& s) { return SceneShownIn(s, WindowRect(800, 600)); }))
      << module->Stderr();
  const Rect covered{kLeft + 100, kTop + 100, kLeft + 500, kTop + 400};
  {
    PlainXWindow cover(m_server->Display(), covered.left, covered.top, covered.right - covered.left,
                       covered.bottom - covered.top, 0xFFFFFF);
    ASSERT_NE(cover.Id(), 0u);
  }
  const auto shot = WaitForShot(*module, [&](const RgbImage& s) {
    int background = 0;
    BoundsOfColour(s, covered, kBackground, &background);
    return background == 0 && SceneShownIn(s, covered);
  });
  EXPECT_TRUE(shot) << "the uncovered part keeps the window's background";
}

TEST_F(ModuleMode, SigintEndsItWithStatusZero) {
  auto module = StartZumbly(std::vector<std::string>{"-window-id", std::to_string(m_window->Id())}, {});
  ASSERT_TRUE(module);
  ASSERT_TRUE(WaitForShot(*module, [&](const RgbImage& s) { return SceneShownIn(s, WindowRect(800, 600)); }))
      << module->Stderr();
  ASSERT_EQ(::kill(module->Pid(), SIGINT), 0);
  const auto status = module->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "still running after SIGINT";
  EXPECT_EQ(*status, 0) << module->Stderr();
  EXPECT_TRUE(m_window->Read().exists);
}

// A daemon may end a module as soon as it has started it, and the program that starts it may
// leave SIGTERM blocked: the signal then waits for the module, which still ends with status 0.
TEST_F(ModuleMode, ASigtermThatCameWhileBlockedEndsItWithStatusZero) {
  const std::string perl = "/usr/bin/perl";
  if (::access(perl.c_str(), X_OK) != 0) GTEST_SKIP() << "no perl to start the module with SIGTERM blocked";
  std::string why;
  auto module = ChildProcess::Spawn(
      {perl, "-MPOSIX", "-e", "sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM)); exec @ARGV or exit 127", ZUMBLY_EXE,
       "-window-id", m_window->HexId()},
      m_sandbox.Environment({"DISPLAY=" + m_server->Display(), "SDL_AUDIODRIVER=dummy"}),
      m_sandbox.Folder() + "/stderr.blocked", why);
  ASSERT_TRUE(module) << why;
  // Once the program is zumbly, the signal can only be held, not lost.
  const std::string exe = "/proc/" + std::to_string(module->Pid()) + "/exe";
  ASSERT_TRUE(WaitUntil([&] {
    std::error_code ec;
    return std::filesystem::read_symlink(exe, ec) == std::filesystem::path(ZUMBLY_EXE);
  }));
  ASSERT_EQ(::kill(module->Pid(), SIGTERM), 0);
  const auto status = module->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "still running: the signal stayed blocked";
  EXPECT_EQ(*status, 0) << module->Stderr();
}

TEST_F(ModuleMode, AWindowThatDoesNotExistIsReportedAndNothingRuns) {
  auto module = StartZumbly(std::vector<std::string>{"-window-id", "0x1fffff0"}, {});
  ASSERT_TRUE(module);
  const auto status = module->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 1);
  EXPECT_NE(module->Stderr().find("no window 0x1fffff0"), std::string::npos) << module->Stderr();
}

}  // namespace

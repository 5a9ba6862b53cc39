// zumbly /s on a real X server: what it shows, how input ends it, the
// password prompt over the running scene, and the burst sounds.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/e2e/DesktopTest.h"
#include "tests/platform/sdl2/OtherXClient.h"

namespace {

using namespace std::chrono_literals;

class SaverRun : public DesktopTest {
 protected:
  // Starts the saver and waits for its scene; the test fails when it never shows.
  void StartSaver(std::vector<std::string> extraEnv = {}) {
    m_saver = StartZumbly("/s", std::move(extraEnv));
    ASSERT_TRUE(m_saver);
    m_first = WaitForScene(*m_saver);
    ASSERT_TRUE(m_first) << "no scene on the screen; the program "
                         << (m_saver->Running() ? "still runs" : "has ended") << "; its errors: " << m_saver->Stderr();
  }

  // Waits for a picture of the scene that differs from `before` outside `except`.
  std::optional<RgbImage> NextFrame(const RgbImage& before, const Rect& except = Rect{0, 0, 0, 0}) {
    std::optional<RgbImage> shot;
    WaitUntil([&] {
      shot = Screenshot();
      return shot && CountDifferent(before, *shot, kScene, except) > 0;
    });
    return shot && CountDifferent(before, *shot, kScene, except) > 0 ? shot : std::nullopt;
  }

  // The password prompt is a light grey dialog; the scene holds hardly any of
  // that grey, the prompt some 30,000 pixels of it. How many pixels of the
  // scene have it, and optionally their bounds.
  static int DialogGreyPixels(const RgbImage& shot, Rect* bounds = nullptr) {
    constexpr std::uint32_t kDialogGrey = 0xC0C0C0;
    int grey = 0;
    const Rect where = BoundsOfColour(shot, kScene, kDialogGrey, &grey);
    if (bounds) *bounds = where;
    return grey;
  }

  struct Prompt {
    Rect bounds;
    RgbImage shot;
  };
  // Waits for the password prompt over the scene: its bounds and the picture
  // it was seen in, or nothing when it never shows.
  std::optional<Prompt> WaitForPrompt() {
    const int greyBefore = DialogGreyPixels(*m_first);
    std::optional<Prompt> prompt;
    WaitUntil([&] {
      const auto shot = Screenshot();
      if (!shot) return false;
      Rect bounds{0, 0, 0, 0};
      if (DialogGreyPixels(*shot, &bounds) <= greyBefore + 5000) return false;
      prompt = Prompt{bounds, *shot};
      return true;
    });
    return prompt;
  }

  std::unique_ptr<ChildProcess> m_saver;
  std::optional<RgbImage> m_first;
};

TEST_F(SaverRun, CoversTheScreenWithTheAnimatedSceneCentredAndBlackAroundIt) {
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  const RgbImage& shot = *m_first;
  ASSERT_EQ(shot.width, kScreenWidth);
  ASSERT_EQ(shot.height, kScreenHeight);

  EXPECT_GT(CountColours(shot, kScene), 20) << "the scene should be the sky, stars and characters, not a flat fill";
  // The sky tile repeats every 212 pixels across; characters and stars drawn over it break that.
  EXPECT_GT(CountBreaksOfPeriod(shot, kScene, 212), 2000) << "nothing is drawn over the tiled sky";

  const Rect margins[] = {{0, 0, kScreenWidth, kScene.top},
                          {0, kScene.bottom, kScreenWidth, kScreenHeight},
                          {0, kScene.top, kScene.left, kScene.bottom},
                          {kScene.right, kScene.top, kScreenWidth, kScene.bottom}};
  for (const Rect& m : margins)
    EXPECT_EQ(CountNonBlack(shot, m), 0) << "beyond the scene, at " << m.left << "," << m.top << " to " << m.right
                                         << "," << m.bottom;

  EXPECT_TRUE(NextFrame(shot)) << "the scene does not move";
  EXPECT_TRUE(m_saver->Running());
}

TEST_F(SaverRun, AKeyEndsItWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  X("xdotool key space");
  const auto status = m_saver->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "still running after the key";
  EXPECT_EQ(*status, 0) << m_saver->Stderr();
  // The full-screen window has gone with it.
  const auto after = Screenshot();
  ASSERT_TRUE(after);
  EXPECT_EQ(CountNonBlack(*after, kScene), 0);
}

// On X the first movement report comes from the window itself: mapped under
// the pointer, it sees the pointer enter where it is. That report ends
// nothing, nor does a move to the same place; one pixel away ends the saver.
TEST_F(SaverRun, TheFirstMoveReportEndsNothingAMoveToANewPositionEndsIt) {
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  int x = -1, y = -1;
  std::istringstream where(X("xdotool getmouselocation --shell"));
  for (std::string line; std::getline(where, line);) {
    if (line.starts_with("X=")) x = std::stoi(line.substr(2));
    if (line.starts_with("Y=")) y = std::stoi(line.substr(2));
  }
  ASSERT_GE(x, 0);
  ASSERT_GE(y, 0);
  X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  // The saver goes on animating.
  const auto later = NextFrame(*m_first);
  ASSERT_TRUE(later);
  ASSERT_TRUE(NextFrame(*later));
  ASSERT_TRUE(m_saver->Running()) << "the pointer where it already was ended the saver";

  X("xdotool mousemove " + std::to_string(x + 1) + " " + std::to_string(y));
  const auto status = m_saver->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "a move to a new position did not end the saver";
  EXPECT_EQ(*status, 0) << m_saver->Stderr();
}

TEST_F(SaverRun, WithProtectionAKeyOpensThePromptOverTheSceneThatKeepsMoving) {
  m_sandbox.WriteSettings("[Animate]\nProtect=1\n");
  ASSERT_NO_FATAL_FAILURE(StartSaver());

  X("xdotool key space");
  const auto prompt = WaitForPrompt();
  ASSERT_TRUE(prompt) << "no prompt over the scene";
  const Rect& at = prompt->bounds;
  EXPECT_TRUE(at.Contains(kScreenWidth / 2, kScreenHeight / 2)) << "the prompt is not centred";
  EXPECT_TRUE(m_saver->Running());

  // Behind the prompt the scene goes on.
  const Rect besidePrompt{at.left - 4, at.top - 4, at.right + 4, at.bottom + 4};
  EXPECT_TRUE(NextFrame(prompt->shot, besidePrompt)) << "the scene stopped behind the prompt";
  EXPECT_TRUE(m_saver->Running()) << "the saver ended without its password";
}

// A window manager's close (WM_DELETE_WINDOW, as any client may send it) is
// input: it ends an unprotected saver as a key does and only opens the prompt
// of a protected one. The session's end (SIGTERM) still ends a protected saver.
TEST_F(SaverRun, AWindowManagersCloseEndsItAsAKeyDoes) {
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  OtherXClient wm(m_server->Display());
  ASSERT_TRUE(wm.Connected());
  wm.RequestClose(wm.TopWindow());
  const auto status = m_saver->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "still running after the close";
  EXPECT_EQ(*status, 0) << m_saver->Stderr();
}

TEST_F(SaverRun, WithProtectionACloseOpensThePromptAndOnlySIGTERMEndsItWithoutThePassword) {
  m_sandbox.WriteSettings("[Animate]\nProtect=1\n");
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  OtherXClient wm(m_server->Display());
  ASSERT_TRUE(wm.Connected());
  wm.RequestClose(wm.TopWindow());
  EXPECT_TRUE(WaitForPrompt()) << "no prompt after the close";
  EXPECT_TRUE(m_saver->Running()) << "the close ended a protected saver; errors: " << m_saver->Stderr();

  ::kill(m_saver->Pid(), SIGTERM);
  const auto status = m_saver->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "SIGTERM did not end it";
  EXPECT_EQ(*status, 0) << m_saver->Stderr();
}

// A window manager places and focuses the saver's window as it appears; that
// is the window's arrival, not another client taking it away, and opens no
// prompt. A key still does.
TEST_F(SaverRun, WithProtectionUnderAWindowManagerOnlyInputOpensThePrompt) {
  const std::string openbox = "/usr/bin/openbox";
  if (!std::filesystem::exists(openbox)) GTEST_SKIP() << "openbox is not installed";
  std::string why;
  const auto wm = ChildProcess::Spawn({openbox}, {"DISPLAY=" + m_server->Display(), "HOME=" + ::testing::TempDir()},
                                      ::testing::TempDir() + "openbox.err", why);
  ASSERT_TRUE(wm) << why;
  // openbox names itself on the root window before it has taken over the windows already
  // there; its client list comes once it has, and only then is it the window manager a
  // saver meets when started on idle.
  ASSERT_TRUE(WaitUntil([&] {
    return X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos &&
           X("xprop -root _NET_CLIENT_LIST").find("(WINDOW)") != std::string::npos;
  })) << "openbox never took the screen";

  m_sandbox.WriteSettings("[Animate]\nProtect=1\n");
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  EXPECT_LT(DialogGreyPixels(*m_first), 5000) << "the prompt was there with the first scene";
  const bool opened = WaitUntil(
      [&] {
        const auto shot = Screenshot();
        return shot && DialogGreyPixels(*shot) > 5000;
      },
      2s);
  EXPECT_FALSE(opened) << "the prompt opened with no input";

  X("xdotool key space");
  EXPECT_TRUE(WaitForPrompt()) << "no prompt after a key";
  EXPECT_TRUE(m_saver->Running()) << m_saver->Stderr();
}

// Another client that takes the focus to a window of its own below the saver
// gets none of the keys typed afterwards: they reach the saver's prompt. One
// that unmaps the saver sees it back on top at once.
TEST_F(SaverRun, WithProtectionAnotherClientGetsNeitherTheKeysNorTheScreen) {
  m_sandbox.WriteSettings("[Animate]\nProtect=1\n");
  ASSERT_NO_FATAL_FAILURE(StartSaver());
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  const OtherXClient::WindowId saver = other.TopWindow();
  ASSERT_NE(saver, 0u);
  ASSERT_TRUE(WaitUntil([&] { return !other.CanGrabKeyboard(); })) << "the saver never took the keyboard";
  other.Focus(other.MapWindow(/*below=*/true));
  X("xdotool type abcde");
  EXPECT_TRUE(WaitForPrompt()) << "no prompt after the focus was taken";
  EXPECT_EQ(other.KeysReceived(), 0) << "keys went to the other client";
  EXPECT_EQ(other.FocusedWindow(), saver);

  X("xdotool windowunmap --sync " + std::to_string(saver));
  EXPECT_TRUE(WaitUntil([&] { return other.TopWindow() == saver; })) << "the saver stayed unmapped";
  X("xdotool type fgh");
  EXPECT_TRUE(WaitUntil([&] { return other.FocusedWindow() == saver; }));
  EXPECT_EQ(other.KeysReceived(), 0) << "keys went to the other client";
  EXPECT_TRUE(m_saver->Running()) << m_saver->Stderr();
}

TEST_F(SaverRun, TheBurstSoundsReachTheAudioDevice) {
  const std::string output = m_sandbox.Folder() + "/audio.raw";
  ASSERT_NO_FATAL_FAILURE(StartSaver({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output}));
  // Silence is all 0x00 (signed and float formats) or all 0x80 (unsigned 8-bit);
  // a burst sound is neither.
  auto soundBytes = [&] {
    std::ifstream in(output, std::ios::binary);
    long n = 0;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
      const auto b = static_cast<unsigned char>(*it);
      n += b != 0x00 && b != 0x80;
    }
    return n;
  };
  EXPECT_TRUE(WaitUntil([&] { return soundBytes() > 1000; })) << "the audio output holds only silence ("
                                                               << soundBytes() << " sound bytes)";
  EXPECT_TRUE(m_saver->Running());
}

}  // namespace

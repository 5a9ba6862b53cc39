// The module's run loop on the headless platform: a resized window starts
// the scene again at its new size, and the end leaves nothing behind.
#include "app/ModuleMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessSession.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"

namespace {

// A window that changes size once, when the test says so.
class ResizingBackend : public HeadlessBackend {
 public:
  void ResizeTo(int width, int height) {
    m_size = {width, height};
    Inject(InputEvent{InputEvent::Kind::Quit});
  }
  bool TakeResize(int& width, int& height) override {
    if (!m_size) return false;
    std::tie(width, height) = *m_size;
    m_size.reset();
    return true;
  }

 private:
  std::optional<std::pair<int, int>> m_size;
};

class ModuleLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallBackend(&m_backend);
    RegisterProgramResources();
    ResetSaverGlobals();
    SetModuleMode(true);
    SetFixedSaverSeed(7);
    char pattern[] = "/tmp/zumbly-module-XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) m_folder = dir;
    SetWindowsDirectoryOverride(m_folder);
    m_app.SetModes(
        [this]() -> CWnd* {
          auto* frame = new CMainFrame;
          m_scenes.emplace_back(frame->m_nWidth, frame->m_nHeight);
          return frame;
        },
        {});
  }
  void TearDown() override {
    InstallBackend(&m_session.Backend());  // the session outlives this backend and clears up through its own
    SetWindowsDirectoryOverride(std::nullopt);
    SetFixedSaverSeed(std::nullopt);
    ResetSaverGlobals();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  // Non-black pixels on the screen through the hardware palette.
  static int Lit() {
    const PaletteScreen& s = TheScreen();
    int n = 0;
    for (std::uint8_t i : s.Pixels()) {
      const PALETTEENTRY& e = s.HardwarePalette()[i];
      n += e.peRed + e.peGreen + e.peBlue > 0;
    }
    return n;
  }

  HeadlessSession m_session{800, 600};
  ResizingBackend m_backend;
  CSaverApp m_app;
  std::filesystem::path m_folder;
  std::vector<std::pair<int, int>> m_scenes;
};

TEST_F(ModuleLoop, AResizedWindowStartsTheSceneAgainAtItsSizeAndTheEndLeavesNothing) {
  int litBefore = 0, litAfter = 0;
  std::vector<HWND> windowsAfter;
  m_backend.At(500, [&] {
    litBefore = Lit();
    m_backend.ResizeTo(320, 240);
  });
  m_backend.At(1500, [&] {
    litAfter = Lit();
    windowsAfter = TopLevelWindows();
    m_backend.Inject(InputEvent{InputEvent::Kind::Quit});  // what SIGTERM becomes
  });
  EXPECT_EQ(RunModuleMode(m_app), 0);
  EXPECT_EQ(m_scenes, (std::vector<std::pair<int, int>>{{800, 600}, {320, 240}}));
  EXPECT_EQ(TheScreen().Width(), 320);
  EXPECT_EQ(TheScreen().Height(), 240);
  EXPECT_GT(litBefore, 800 * 600 / 50);
  EXPECT_GT(litAfter, 320 * 240 / 50) << "the second scene is not shown";
  EXPECT_EQ(windowsAfter.size(), 1u) << "the first scene's window is still there";
  // The end sequence ran on the last scene: window gone, sounds given back, no notice ever given.
  EXPECT_TRUE(TopLevelWindows().empty());
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(g_hSound1, nullptr);
  EXPECT_TRUE(m_backend.RunningNotices().empty());
}

TEST_F(ModuleLoop, AQuitWithoutAResizeEndsAtOnce) {
  m_backend.At(300, [&] { m_backend.Inject(InputEvent{InputEvent::Kind::Quit}); });
  EXPECT_EQ(RunModuleMode(m_app), 0);
  EXPECT_EQ(m_scenes.size(), 1u);
  EXPECT_TRUE(TopLevelWindows().empty());
}

}  // namespace

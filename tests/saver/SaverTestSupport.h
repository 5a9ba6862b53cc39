// A saver running on the headless platform: a private settings folder, the
// program's resources, an application object, a fixed seed, and helpers to
// step the scene and read what it shows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/WinApp.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessSession.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"
#include "saver/PasswordPrompt.h"
#include "saver/SaverGlobals.h"

namespace saver_test {

// A folder that is removed with the object.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/zumbly-saver-test-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    m_path = dir ? dir : "";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct RunOptions {
  int width = 640;
  int height = 480;
  std::string settings;  // lines of the [Animate] section
  unsigned seed = 1;

  static RunOptions Screen(int w, int h) {
    RunOptions o;
    o.width = w;
    o.height = h;
    return o;
  }
  static RunOptions Settings(std::string text) {
    RunOptions o;
    o.settings = std::move(text);
    return o;
  }
  RunOptions& Seed(unsigned s) {
    seed = s;
    return *this;
  }
};

// One saver run. The frame is the window's object: gone once the window is.
class SaverRun {
 public:
  explicit SaverRun(const RunOptions& options = {}) : m_session(options.width, options.height) {
    RegisterProgramResources();
    ResetSaverGlobals();
    settings::ClearRunOverrides();
    SetFixedSaverSeed(options.seed);
    SetWindowsDirectoryOverride(m_folder.Path());
    std::ofstream(m_folder.Path() / "Quorp.ini") << "[Animate]\n" << options.settings;
    m_app.m_pszProfileName = "Quorp.ini";
  }
  ~SaverRun() {
    SetPasswordPromptFactory({});
    settings::ClearRunOverrides();
    SetModuleMode(false);
    SetFixedSaverSeed(std::nullopt);
    SetWindowsDirectoryOverride(std::nullopt);
  }
  SaverRun(const SaverRun&) = delete;
  SaverRun& operator=(const SaverRun&) = delete;

  // Constructs the window as run mode does, without showing it.
  template <class Frame = CMainFrame>
  Frame* Construct() {
    auto* frame = new Frame;
    m_frame = frame;
    m_hwnd = frame->m_hWnd;
    m_app.m_pMainWnd = frame;
    return frame;
  }
  // Constructs, shows maximised and lets the first messages through.
  template <class Frame = CMainFrame>
  Frame* Start() {
    Frame* frame = Construct<Frame>();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    m_session->RunUntilIdle();
    return frame;
  }

  CMainFrame& Frame() { return *m_frame; }
  bool Alive() const { return m_hwnd && IsWindow(m_hwnd); }
  HeadlessBackend& Backend() { return m_session.Backend(); }
  CWinApp& App() { return m_app; }

  // Runs n frame steps, as the timer would.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) m_frame->OnTimer(CMainFrame::kFrameTimerId);
  }

  // The screen's pixels as RGB triples through the hardware palette.
  std::vector<std::uint8_t> ScreenRgb() const {
    const PaletteScreen& s = TheScreen();
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(s.Width()) * s.Height() * 3);
    for (std::uint8_t index : s.Pixels()) {
      const PALETTEENTRY& e = s.HardwarePalette()[index];
      out.insert(out.end(), {e.peRed, e.peGreen, e.peBlue});
    }
    return out;
  }

 private:
  TempFolder m_folder;
  HeadlessSession m_session;
  CWinApp m_app;
  CMainFrame* m_frame = nullptr;
  HWND m_hwnd = nullptr;
};

}  // namespace saver_test

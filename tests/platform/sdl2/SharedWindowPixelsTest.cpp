// A window's pixels shared with a real X server (Xvfb): shown only where asked, and refused
// by a server without MIT-SHM.
#include "platform/sdl2/SharedWindowPixels.h"

#include <SDL.h>
#include <gtest/gtest.h>
// After the test framework: Xlib's macros (Bool, None) would rename its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/XvfbServer.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

class SharedWindowPixelsTest : public ::testing::Test {
 protected:
  void Open(const std::vector<std::string>& serverOptions) {
    std::string why;
    m_server = XvfbServer::Start("320x240x24", why, serverOptions);
    if (!m_server) GTEST_SKIP() << "no X server for the test: " << why;
    setenv("DISPLAY", m_server->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    m_video = true;
    m_window = SDL_CreateWindow("shared pixels", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
  }

  void TearDown() override {
    m_pixels.reset();
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_server.reset();
  }

  // The root window as RGB triples, row by row (the window sits at its top-left corner).
  std::vector<std::uint8_t> Screenshot() { return m_server->RootRgb(); }

  std::unique_ptr<XvfbServer> m_server;
  bool m_video = false;
  SDL_Window* m_window = nullptr;
  std::unique_ptr<SharedWindowPixels> m_pixels;
};

TEST_F(SharedWindowPixelsTest, ShowsOnlyTheRectanglesAskedFor) {
  Open({});
  if (IsSkipped() || HasFatalFailure()) return;
  m_pixels = SharedWindowPixels::For(m_window, kWidth, kHeight);
  ASSERT_NE(m_pixels, nullptr) << "the server has MIT-SHM";
  EXPECT_EQ(m_pixels->Width(), kWidth);
  EXPECT_EQ(m_pixels->Height(), kHeight);
  EXPECT_GE(m_pixels->Pitch(), kWidth * 4);
  SDL_PixelFormat* format = SDL_AllocFormat(m_pixels->Format());
  ASSERT_NE(format, nullptr) << SDL_GetError();
  const Uint32 red = SDL_MapRGB(format, 255, 0, 0);
  const Uint32 blue = SDL_MapRGB(format, 0, 0, 255);
  SDL_FreeFormat(format);

  const auto fill = [&](Uint32 pixel) {
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(m_pixels->Pixels() + static_cast<std::ptrdiff_t>(y) * m_pixels->Pitch());
      for (int x = 0; x < kWidth; ++x) row[x] = pixel;
    }
  };
  const auto at = [](const std::vector<std::uint8_t>& shot, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 320 + x) * 3;
    return i + 2 < shot.size() ? (shot[i] << 16 | shot[i + 1] << 8 | shot[i + 2]) : -1;
  };
  // Blue everywhere, shown again until the server has mapped the window and shows it.
  fill(blue);
  const SDL_Rect all{0, 0, kWidth, kHeight};
  std::vector<std::uint8_t> shot;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    SDL_PumpEvents();
    m_pixels->Show({&all, 1});
    shot = Screenshot();
    if (at(shot, 0, 0) == 0x0000FF && at(shot, kWidth - 1, kHeight - 1) == 0x0000FF) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  ASSERT_EQ(at(shot, kWidth / 2, kHeight / 2), 0x0000FF) << "the window never showed its pixels";

  // Red everywhere in memory, but only two corners shown: what lies between them stays blue.
  // The second reaches past the window's edge and is clipped to it.
  fill(red);
  const SDL_Rect corners[] = {{0, 0, 8, 8}, {kWidth - 8, kHeight - 8, 20, 20}};
  m_pixels->Show(corners);
  shot = Screenshot();
  EXPECT_EQ(at(shot, 0, 0), 0xFF0000);
  EXPECT_EQ(at(shot, 7, 7), 0xFF0000);
  EXPECT_EQ(at(shot, kWidth - 1, kHeight - 1), 0xFF0000);
  EXPECT_EQ(at(shot, 8, 8), 0x0000FF) << "a pixel between the rectangles was shown";
  EXPECT_EQ(at(shot, kWidth / 2, kHeight / 2), 0x0000FF) << "a pixel between the rectangles was shown";
  EXPECT_EQ(at(shot, kWidth, kHeight / 2), at(shot, kWidth + 10, kHeight / 2)) << "drawn beyond the window";
}

// A window of depth 32, as a compositing desktop's module window may be, reads its fourth
// byte as alpha: black must be opaque black there, or nothing would show.
TEST_F(SharedWindowPixelsTest, AWindowWithAlphaIsClearedToOpaqueBlack) {
  Open({});
  if (IsSkipped() || HasFatalFailure()) return;
  Display* display = XOpenDisplay(m_server->Display().c_str());
  ASSERT_NE(display, nullptr);
  XVisualInfo visual{};
  if (!XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &visual)) {
    XCloseDisplay(display);
    GTEST_SKIP() << "the server has no 32-bit visual";
  }
  XSetWindowAttributes attributes{};
  attributes.colormap = XCreateColormap(display, DefaultRootWindow(display), visual.visual, AllocNone);
  attributes.border_pixel = 0;
  const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 32,
                                      InputOutput, visual.visual, CWColormap | CWBorderPixel, &attributes);
  XMapWindow(display, window);
  XSync(display, False);

  SDL_Window* adopted = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(window)));
  ASSERT_NE(adopted, nullptr) << SDL_GetError();
  auto pixels = SharedWindowPixels::For(adopted, kWidth, kHeight);
  ASSERT_NE(pixels, nullptr);
  EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(pixels->Format())) << SDL_GetPixelFormatName(pixels->Format());
  pixels->Clear();
  const SDL_Rect all{0, 0, kWidth, kHeight};
  pixels->Show({&all, 1});
  XImage* shown = XGetImage(display, window, 5, 5, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(XGetPixel(shown, 0, 0), ~(visual.red_mask | visual.green_mask | visual.blue_mask) & 0xFFFFFFFFul);
  XDestroyImage(shown);
  pixels.reset();
  SDL_DestroyWindow(adopted);
  XDestroyWindow(display, window);
  XFreeColormap(display, attributes.colormap);
  XCloseDisplay(display);
}

TEST_F(SharedWindowPixelsTest, AServerWithoutSharedMemoryIsRefused) {
  Open({"-extension", "MIT-SHM"});
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(SharedWindowPixels::For(m_window, kWidth, kHeight), nullptr);
}

}  // namespace

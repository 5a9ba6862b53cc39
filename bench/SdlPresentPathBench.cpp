// Cost of pushing a converted frame to a desktop window, by path: the window
// surface with SDL's framebuffer acceleration off and on, and a streaming
// texture through a renderer. Needs a display (e.g. Xvfb); each case skips
// without one. Whole 1024 x 768 frames and a frame step's 140 rectangles.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Each case opens its own SDL session and window, prepares one path to the screen, and then times
// frames of a changing colour. Surface draws into the window's surface and pushes the listed
// rectangles; Texture uploads them to a streaming texture, then copies and presents all of it. A
// path that cannot be set up reports an error and returns before its timed loop. The BM_ functions
// only choose the hint value and whether one full rectangle or the 140 small ones are sent.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Reseeded on each call, so the cases get identical rectangles. A 44-wide one has x from 0 to 979,
// so it ends inside the window.
std::vector<SDL_Rect> FrameStepRects() {
  std::mt19937 random(7);
  std::vector<SDL_Rect> rects;
  for (int i = 0; i < 140; ++i) {
    const int w = i < 32 ? 44 : (i < 122 ? 3 : 12);
    const int h = i < 32 ? 52 : (i < 122 ? 1 : 12);
    rects.push_back(SDL_Rect{static_cast<int>(random() % (kWidth - w)), static_cast<int>(random() % (kHeight - h)), w, h});
  }
  return rects;
}

// Owns SDL's video set-up and the window for one case. The hint is set before the window surface
// exists, because SDL consults it when creating that surface. If SDL_Init fails, `window` keeps
// its null initializer, so the last assignment to `ok` covers both failures.
struct Session {
  explicit Session(const char* acceleration) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, acceleration);
    ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (ok) window = SDL_CreateWindow("present bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    ok = window != nullptr;
  }
  ~Session() {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  bool ok = false;
  SDL_Window* window = nullptr;
};

void Surface(benchmark::State& state, const char* acceleration, bool whole) {
  Session s(acceleration);
  SDL_Surface* surface = s.ok ? SDL_GetWindowSurface(s.window) : nullptr;
  if (!surface) {
    state.SkipWithError("no display");
    return;
  }
  const std::vector<SDL_Rect> rects = whole ? std::vector<SDL_Rect>{{0, 0, kWidth, kHeight}} : FrameStepRects();
  std::uint32_t colour = 0;
  for (auto _ : state) {
    // The full fill is timed in the rectangle case too, so that figure does not shrink in
    // proportion to the area sent. The colour goes 0x010203, 0x020406 and so on, which makes
    // successive frames differ.
    SDL_FillRect(surface, nullptr, colour += 0x010203);
    SDL_UpdateWindowSurfaceRects(s.window, rects.data(), static_cast<int>(rects.size()));
  }
}

void Texture(benchmark::State& state, const char* driver, bool whole) {
  Session s("0");
  // Has to come before SDL_CreateRenderer, which reads this hint when index -1 leaves the choice
  // of driver to SDL.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  SDL_Renderer* renderer = s.ok ? SDL_CreateRenderer(s.window, -1, 0) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
               : nullptr;
  if (!texture) {
    state.SkipWithError("no display or renderer");
    if (renderer) SDL_DestroyRenderer(renderer);
    return;
  }
  const std::vector<SDL_Rect> rects = whole ? std::vector<SDL_Rect>{{0, 0, kWidth, kHeight}} : FrameStepRects();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  std::uint32_t colour = 0;
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), colour += 0x010203);
    // The source pointer is the rectangle's first pixel, while the pitch stays that of the full
    // buffer, 4096 bytes: for x = 10, y = 2 the upload starts at pixel 2058.
    for (const SDL_Rect& r : rects)
      SDL_UpdateTexture(texture, &r, pixels.data() + r.y * kWidth + r.x, kWidth * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  // Texture, then renderer, and only afterwards the window and SDL itself, when `s` goes out of
  // scope.
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
}

void BM_SurfacePlainWhole(benchmark::State& state) { Surface(state, "0", true); }
void BM_SurfacePlainRects(benchmark::State& state) { Surface(state, "0", false); }
void BM_SurfaceAcceleratedWhole(benchmark::State& state) { Surface(state, "1", true); }
void BM_SurfaceAcceleratedRects(benchmark::State& state) { Surface(state, "1", false); }
void BM_TextureSoftwareWhole(benchmark::State& state) { Texture(state, "software", true); }
void BM_TextureSoftwareRects(benchmark::State& state) { Texture(state, "software", false); }
void BM_TextureOpenGlWhole(benchmark::State& state) { Texture(state, "opengl", true); }
void BM_TextureOpenGlRects(benchmark::State& state) { Texture(state, "opengl", false); }

}  // namespace

BENCHMARK(BM_SurfacePlainWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfacePlainRects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceAcceleratedWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceAcceleratedRects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureSoftwareWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureSoftwareRects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureOpenGlWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureOpenGlRects)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

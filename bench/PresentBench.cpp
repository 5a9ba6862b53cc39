// Cost of presenting the off-screen surface: WinGBitBlt of the whole 1024 x 768 surface and of
// the ~140 rectangles one frame step presents, beside a plain memcpy of the same rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/WinG.h"

namespace {

// Each benchmark builds its own Scene, which installs a screen and a window covering it, fills a
// WinG bitmap with noise and picks the rectangles. The timed loop then copies from that bitmap,
// either through the window DC or straight into the screen's rows, so the difference is what the
// WinG path adds. The fixed random seed gives the cases the same bytes and rectangles. The screen
// and the window geometry are global state, so two Scenes must not be alive together.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Answers for whatever handle it is given: a window at the origin, as large as the screen, with a
// single visible rectangle, so no part of a present is covered.
class FullScreenWindow : public WindowGeometry {
 public:
  explicit FullScreenWindow(std::uint64_t generation) : m_generation(generation) {}
  bool IsWindow(HWND) const override { return true; }
  bool ClientOrigin(HWND, POINT& origin) const override {
    origin = POINT{0, 0};
    return true;
  }
  bool ClientSize(HWND, SIZE& size) const override {
    size = SIZE{kWidth, kHeight};
    return true;
  }
  std::vector<RECT> VisibleClientRects(HWND) const override { return {RECT{0, 0, kWidth, kHeight}}; }
  std::uint64_t Generation() const override { return m_generation; }

 private:
  std::uint64_t m_generation;
};

// SetWindowGeometry keeps a pointer to the `geometry` member, so a Scene has to stay where it was
// built until its destructor takes that pointer back.
struct Scene {
  explicit Scene(bool topDown, std::uint64_t generation = 1) : geometry(generation) {
    InstallScreen(kWidth, kHeight);
    SetWindowGeometry(&geometry);
    WinGRecommendDIBFormat(&info);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = topDown ? -kHeight : kHeight;
    const auto& hardware = TheScreen().HardwarePalette();
    // Index for index the screen's own colours, so a pixel value means the same on both sides.
    // RGBQUAD starts with blue, PALETTEENTRY with red.
    for (int i = 0; i < 256; ++i) info.bmiColors[i] = RGBQUAD{hardware[i].peBlue, hardware[i].peGreen, hardware[i].peRed, 0};
    wingDC = WinGCreateDC();
    bitmap = WinGCreateBitmap(wingDC, &info, &bits);
    old = SelectObject(wingDC, reinterpret_cast<HGDIOBJ>(bitmap));
    std::mt19937 random(7);
    auto* p = static_cast<std::uint8_t*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i) p[i] = static_cast<std::uint8_t>(random());
    windowDC = GetDC(reinterpret_cast<HWND>(std::uintptr_t{1}));
    // Sprite-sized unions of old and new places: 32 characters, 16 burst stars, 90 stars, banner, spare.
    for (int i = 0; i < 140; ++i) {
      // The modulus below keeps each rectangle on the screen: with w = 95, x runs from 0 to 928
      // and the right edge reaches 1023 at most. The 140 areas add up to 529,992 pixels, about two
      // thirds of a full frame.
      const int w = i < 32 ? 95 : i < 48 ? 27 : i < 138 ? 4 : 140;
      const int h = i < 32 ? 165 : i < 48 ? 26 : i < 138 ? 1 : 60;
      const int x = static_cast<int>(random() % (kWidth - w)), y = static_cast<int>(random() % (kHeight - h));
      rects.push_back(RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h)});
    }
  }
  ~Scene() {
    ReleaseDC(reinterpret_cast<HWND>(std::uintptr_t{1}), windowDC);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(wingDC, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(wingDC);
    SetWindowGeometry(nullptr);
  }
  FullScreenWindow geometry;
  BITMAPINFO info{};
  HDC wingDC = nullptr;
  HDC windowDC = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  std::vector<RECT> rects;
};

void BM_PresentFull_WinG(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  std::vector<RECT> dirty;
  for (auto _ : state) {
    WinGBitBlt(scene.windowDC, 0, 0, kWidth, kHeight, scene.wingDC, 0, 0);
    // Inside the timed loop, so collecting the dirty rectangles counts as part of a present.
    TheScreen().TakeDirty(dirty);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentFull_WinG)->Name("BM_OpaquePresent/full/wing_topdown")->Arg(1);
BENCHMARK(BM_PresentFull_WinG)->Name("BM_OpaquePresent/full/wing_bottomup")->Arg(0);

void BM_PresentFull_Memcpy(benchmark::State& state) {
  Scene scene(true);
  // Row y starts at y * kWidth only because the scene is top-down and 1024 bytes need no DIB row
  // padding.
  const auto* src = static_cast<const std::uint8_t*>(scene.bits);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) std::memcpy(TheScreen().Row(y), src + y * kWidth, kWidth);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentFull_Memcpy)->Name("BM_OpaquePresent/full/memcpy");

void BM_PresentRects_WinG(benchmark::State& state) {
  // The benchmark's argument becomes the geometry's generation number, which stays the same for
  // the whole run.
  Scene scene(true, static_cast<std::uint64_t>(state.range(0)));
  std::vector<RECT> dirty;
  for (auto _ : state) {
    for (const RECT& r : scene.rects) {
      WinGBitBlt(scene.windowDC, r.left, r.top, r.right - r.left, r.bottom - r.top, scene.wingDC, r.left, r.top);
    }
    TheScreen().TakeDirty(dirty);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentRects_WinG)->Name("BM_OpaquePresent/140rects/wing")->Arg(1);
BENCHMARK(BM_PresentRects_WinG)->Name("BM_OpaquePresent/140rects/wing_requery_geometry")->Arg(0);

void BM_PresentRects_Memcpy(benchmark::State& state) {
  Scene scene(true);
  const auto* src = static_cast<const std::uint8_t*>(scene.bits);
  for (auto _ : state) {
    for (const RECT& r : scene.rects) {
      for (int y = r.top; y < r.bottom; ++y) {
        std::memcpy(TheScreen().Row(y) + r.left, src + y * kWidth + r.left, static_cast<std::size_t>(r.right - r.left));
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentRects_Memcpy)->Name("BM_OpaquePresent/140rects/memcpy");

}  // namespace

BENCHMARK_MAIN();

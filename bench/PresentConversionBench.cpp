// Cost of converting the 8-bit screen through the palette: the plain
// per-pixel form against the table forms, for a whole 1024 x 768 frame and
// for a frame step's worth of small rectangles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Screen.h"
#include "platform/sdl2/PaletteConversion.h"

namespace {

// Every case reads one shared Scene and writes to its one 32-bit target, so the forms differ only
// in the function that converts a row. ConvertRects walks the rectangles and calls that function
// once per row; Plain, Table and Pairs supply it and decide how much preparation falls inside the
// timed loop. The source pixels and the palette stay unchanged after construction, so the order of
// the cases does not alter their input.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The screen pattern uses the values 10 to 49: (0, 0) gives 10, (1, 0) gives 17 and (0, 1) gives
// 23. Each pixel's right neighbour is 7 higher, wrapped within those 40, so only 40 different
// neighbour pairs occur.
struct Scene {
  PaletteScreen screen{kWidth, kHeight};
  Palette256 palette{};
  std::vector<std::uint32_t> target = std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth) * kHeight);
  std::vector<RECT> rects;

  Scene() {
    std::mt19937 random(7);
    for (auto& e : palette) e = PALETTEENTRY{static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                                             static_cast<BYTE>(random()), 0};
    // A tiled sky with a few dozen colours, as the scene has.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) screen.Row(y)[x] = static_cast<std::uint8_t>(10 + ((x * 7 + y * 13) % 40));
    // 32 characters (about 40 x 50), 90 stars (2 x 1), 16 burst stars, a banner: about 140 rectangles.
    for (int i = 0; i < 140; ++i) {
      // Together 76,078 pixels, just under a tenth of the frame, but in 1,970 rows against the
      // frame's 768, so the cost per row call weighs far more here.
      const int w = i < 32 ? 44 : (i < 122 ? 3 : 12);
      const int h = i < 32 ? 52 : (i < 122 ? 1 : 12);
      const int x = static_cast<int>(random() % (kWidth - w));
      const int y = static_cast<int>(random() % (kHeight - h));
      rects.push_back(RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h)});
    }
  }

  std::uint32_t* At(int x, int y) { return target.data() + static_cast<std::size_t>(y) * kWidth + x; }
};

// Built on the first call, which comes before a timed loop starts, so the set-up is not measured.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The row function is a template parameter, so the compiler can inline the lambda instead of
// calling through a pointer for each row.
template <typename RowFn>
void ConvertRects(Scene& s, const std::vector<RECT>& rects, RowFn row) {
  for (const RECT& r : rects)
    for (int y = r.top; y < r.bottom; ++y) row(s.screen.Row(y) + r.left, s.At(r.left, y), r.right - r.left);
}

const std::vector<RECT> kWhole = {RECT{0, 0, kWidth, kHeight}};

void Plain(benchmark::State& state, const std::vector<RECT>& rects) {
  Scene& s = TheScene();
  for (auto _ : state) {
    ConvertRects(s, rects, [&](const std::uint8_t* src, std::uint32_t* dst, int n) {
      ConvertRowPlain(src, dst, n, s.palette, PixelLayout{});
    });
    benchmark::DoNotOptimize(s.target.data());
  }
}

void Table(benchmark::State& state, const std::vector<RECT>& rects) {
  Scene& s = TheScene();
  for (auto _ : state) {
    // Built anew in each iteration, so the rectangle case spreads the cost of a whole table over
    // few pixels.
    const PixelTable table = MakePixelTable(s.palette, PixelLayout{});
    ConvertRects(s, rects, [&](const std::uint8_t* src, std::uint32_t* dst, int n) { ConvertRow(src, dst, n, table); });
    benchmark::DoNotOptimize(s.target.data());
  }
}

// The pair table is built once per palette change, not per present.
void Pairs(benchmark::State& state, const std::vector<RECT>& rects) {
  Scene& s = TheScene();
  const PairTable pairs(MakePixelTable(s.palette, PixelLayout{}));
  for (auto _ : state) {
    ConvertRects(s, rects, [&](const std::uint8_t* src, std::uint32_t* dst, int n) { pairs.ConvertRow(src, dst, n); });
    benchmark::DoNotOptimize(s.target.data());
  }
}

void BM_WholePlain(benchmark::State& state) { Plain(state, kWhole); }
void BM_WholeTable(benchmark::State& state) { Table(state, kWhole); }
void BM_WholePairs(benchmark::State& state) { Pairs(state, kWhole); }
void BM_RectsPlain(benchmark::State& state) { Plain(state, TheScene().rects); }
void BM_RectsTable(benchmark::State& state) { Table(state, TheScene().rects); }
void BM_RectsPairs(benchmark::State& state) { Pairs(state, TheScene().rects); }

}  // namespace

BENCHMARK(BM_WholePlain);
BENCHMARK(BM_WholeTable);
BENCHMARK(BM_WholePairs);
BENCHMARK(BM_RectsPlain);
BENCHMARK(BM_RectsTable);
BENCHMARK(BM_RectsPairs);
BENCHMARK_MAIN();

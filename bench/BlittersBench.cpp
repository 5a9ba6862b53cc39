// The row loops side by side on the same pictures: the plain loops, ours,
// memcpy of the same rectangle, and SDL2's colour-key blit with and without
// RLE acceleration; and a whole frame step on a 1024 x 768 surface, with and
// without presenting what it changed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "gfx/Blitters.h"
#include "platform/CoalesceRects.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/WinG.h"
#include "platform/sdl2/PaletteConversion.h"

namespace {

struct Picture {
  BITMAPINFOHEADER header{};
  std::vector<BYTE> bits;
  Picture(int w, int h, bool topDown) {
    header.biSize = 40;
    header.biWidth = w;
    header.biHeight = topDown ? -h : h;
    header.biPlanes = 1;
    header.biBitCount = 8;
    bits.assign(static_cast<std::size_t>((w + 3) & ~3) * h, 0);
  }
  int W() const { return header.biWidth; }
  int H() const { return std::abs(header.biHeight); }
  int Pitch() const { return (W() + 3) & ~3; }
  BYTE& At(int x, int y) { return bits[static_cast<std::size_t>(header.biHeight < 0 ? y : H() - 1 - y) * Pitch() + x]; }
};

// A soft creature: a body blob with a wobbly outline and a head, on a transparent surround.
Picture Creature() {
  Picture p(89, 159, false);
  std::mt19937 rng(5);
  for (int y = 0; y < 159; ++y)
    for (int x = 0; x < 89; ++x) {
      const double bx = (x - 44) / 40.0, by = (y - 100) / 56.0;
      const double hx = (x - 44) / 28.0, hy = (y - 32) / 28.0;
      const double wobble = 0.08 * std::sin(y * 0.3) + 0.05 * std::sin(x * 0.5);
      const bool inside = bx * bx + by * by < 1.0 + wobble || hx * hx + hy * hy < 1.0 + wobble;
      p.At(x, y) = inside ? static_cast<BYTE>(10 + rng() % 200) : 0;
    }
  return p;
}

// A four-pointed star.
Picture BurstStar() {
  Picture p(21, 20, false);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 21; ++x) {
      const int dx = std::abs(x - 10), dy = std::abs(y - 10);
      p.At(x, y) = (dx * dy < 6 && dx + dy < 11) ? static_cast<BYTE>(200 + dx + dy) : 0;
    }
  return p;
}

// Shaded lettering on black: strokes with gaps between them.
Picture Banner() {
  Picture p(131, 69, false);
  for (int y = 0; y < 69; ++y)
    for (int x = 0; x < 131; ++x) {
      const bool stroke = (y > 12 && y < 56) && ((x % 22) < 6 || (y % 22) < 5) && x > 4 && x < 126;
      p.At(x, y) = stroke ? static_cast<BYTE>(20 + (x + y) % 40) : 0;
    }
  return p;
}

Picture Surface(bool topDown) {
  Picture p(1024, 768, topDown);
  for (std::size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = static_cast<BYTE>(i * 7 % 251);
  return p;
}

enum class Way { Plain, Fast, Memcpy, Sdl, SdlRle };

SDL_Surface* ToSdl(Picture& p, SDL_Palette* palette) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.bits.data(), p.W(), p.H(), 8, p.Pitch(),
                                                      SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(s, palette);
  return s;
}

SDL_Palette* GreyPalette() {
  static SDL_Palette* palette = [] {
    SDL_Palette* pal = SDL_AllocPalette(256);
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(255 - i), 255};
    SDL_SetPaletteColors(pal, colors, 0, 256);
    return pal;
  }();
  return palette;
}

// SDL surfaces are top-down; both sides are made top-down there so that SDL copies the same bytes.
void CopyBench(benchmark::State& state, Picture src, Way way, bool transparent) {
  Picture dst = Surface(way == Way::Sdl || way == Way::SdlRle);
  if (way == Way::Sdl || way == Way::SdlRle) {
    Picture top(src.W(), src.H(), true);
    for (int y = 0; y < src.H(); ++y)
      for (int x = 0; x < src.W(); ++x) top.At(x, y) = src.At(x, y);
    src = top;
  }
  const int x0 = 100, y0 = 100;
  if (way == Way::Sdl || way == Way::SdlRle) {
    SDL_Surface* s = ToSdl(src, GreyPalette());
    SDL_Surface* d = ToSdl(dst, GreyPalette());
    if (transparent) SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(s, way == Way::SdlRle ? 1 : 0);
    SDL_Rect r{x0, y0, src.W(), src.H()};
    SDL_BlitSurface(s, nullptr, d, &r);  // encodes the RLE form once
    for (auto _ : state) {
      r = SDL_Rect{x0, y0, src.W(), src.H()};
      SDL_BlitSurface(s, nullptr, d, &r);
      benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
  } else {
    for (auto _ : state) {
      switch (way) {
        case Way::Plain:
        case Way::Fast: {
          const RowLoops& loops = way == Way::Plain ? PlainRowLoops() : FastRowLoops();
          if (transparent)
            CopyDibRectTransparent(loops, &dst.header, dst.bits.data(), x0, y0, &src.header, src.bits.data(), 0, 0,
                                   static_cast<std::int16_t>(src.W()), static_cast<std::int16_t>(src.H()), 0);
          else
            CopyDibRect(loops, &dst.header, dst.bits.data(), x0 % src.W(), y0 % src.H(), &src.header, src.bits.data(),
                        0, 0, static_cast<std::int16_t>(src.W()), static_cast<std::int16_t>(src.H()));
          break;
        }
        default: {
          const int xd = transparent ? x0 : x0 % src.W(), yd = transparent ? y0 : y0 % src.H();
          const int w = std::min(src.W(), dst.W() - xd), h = std::min(src.H(), dst.H() - yd);
          for (int y = 0; y < h; ++y) std::memcpy(&dst.At(xd, yd + y), &src.At(0, y), static_cast<std::size_t>(w));
        }
      }
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * src.W() * src.H());
}

void RegisterCopies() {
  struct Named {
    const char* name;
    Picture (*make)();
  } pictures[] = {{"char", Creature}, {"burst", BurstStar}, {"banner", Banner}};
  const std::pair<const char*, Way> ways[] = {
      {"plain", Way::Plain}, {"fast", Way::Fast}, {"memcpy", Way::Memcpy}, {"sdl", Way::Sdl}, {"sdl_rle", Way::SdlRle}};
  for (const Named& p : pictures)
    for (auto [wayName, way] : ways)
      benchmark::RegisterBenchmark((std::string("BM_TransparentCopy/") + p.name + "/" + wayName).c_str(),
                                   [make = p.make, way = way](benchmark::State& s) { CopyBench(s, make(), way, true); });
  for (auto [wayName, way] : ways) {
    if (way == Way::SdlRle) continue;
    benchmark::RegisterBenchmark((std::string("BM_OpaqueCopy/full/") + wayName).c_str(), [way = way](benchmark::State& s) {
      CopyBench(s, Surface(false), way, false);
    });
  }
}

// One frame step: every sprite erases its previous rectangle from the snapshot, then draws.
struct Scene {
  Picture ownSurface = Surface(true);
  BITMAPINFOHEADER* surfaceHeader = &ownSurface.header;
  BYTE* surfaceBits = ownSurface.bits.data();
  Picture snapshot = Surface(false);
  Picture creature = Creature();
  Picture burst = BurstStar();
  Picture banner = Banner();
  Picture dot{1, 1, false};
  struct Sprite {
    Picture* picture;
    int x, y, dx, dy;
    int px, py;
  };
  std::vector<Sprite> sprites;
  Scene() {
    dot.At(0, 0) = 255;
    std::mt19937 rng(11);
    auto add = [&](Picture* p, int count) {
      for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(rng() % 1024) - p->W() / 2, y = static_cast<int>(rng() % 768) - p->H() / 2;
        sprites.push_back({p, x, y, static_cast<int>(rng() % 9) - 4, static_cast<int>(rng() % 9) - 4, x, y});
      }
    };
    add(&burst, 16);
    add(&creature, 32);
    add(&dot, 90);
    add(&banner, 1);
  }
  // Every form measures the same frames: the motion starts again every kCycle steps.
  static constexpr int kCycle = 64;
  std::vector<Sprite> start;
  int steps = 0;

  void Step(const RowLoops& loops) {
    if (steps++ % kCycle == 0) {
      if (start.empty()) start = sprites;
      sprites = start;
    }
    for (Sprite& s : sprites) {
      s.px = s.x;
      s.py = s.y;
      s.x += s.dx;
      s.y += s.dy;
      if (s.x < -s.picture->W() || s.x > 1024) s.dx = -s.dx;
      if (s.y < -s.picture->H() || s.y > 768) s.dy = -s.dy;
    }
    for (const Sprite& s : sprites)
      CopyDibRect(loops, surfaceHeader, surfaceBits, s.px, s.py, &snapshot.header, snapshot.bits.data(), s.px, s.py,
                  static_cast<std::int16_t>(s.picture->W()), static_cast<std::int16_t>(s.picture->H()));
    for (const Sprite& s : sprites)
      CopyDibRectTransparent(loops, surfaceHeader, surfaceBits, s.x, s.y, &s.picture->header,
                             s.picture->bits.data(), 0, 0, static_cast<std::int16_t>(s.picture->W()),
                             static_cast<std::int16_t>(s.picture->H()), 0);
  }
  // What a sprite presents: the union of its previous and current rectangles.
  static RECT Union(const Sprite& s) {
    return RECT{static_cast<std::int16_t>(std::min(s.px, s.x)), static_cast<std::int16_t>(std::min(s.py, s.y)),
                static_cast<std::int16_t>(std::max(s.px, s.x) + s.picture->W()),
                static_cast<std::int16_t>(std::max(s.py, s.y) + s.picture->H())};
  }
};

// The saver's window covering the whole 1024 x 768 screen; its geometry never changes.
class FullScreenWindow : public WindowGeometry {
 public:
  static HWND Handle() { return reinterpret_cast<HWND>(std::uintptr_t{1}); }
  bool IsWindow(HWND) const override { return true; }
  bool ClientOrigin(HWND, POINT& origin) const override {
    origin = POINT{0, 0};
    return true;
  }
  bool ClientSize(HWND, SIZE& size) const override {
    size = SIZE{1024, 768};
    return true;
  }
  std::vector<RECT> VisibleClientRects(HWND) const override { return {RECT{0, 0, 1024, 768}}; }
  std::uint64_t Generation() const override { return 1; }
};

// How presented pixels become 32-bit ones: composed per pixel from the palette, one scalar table
// lookup per pixel, two pixels per lookup in the 512 KB pair table, or a row converter's form
// (what the SDL display does, with its best form).
// None converts nothing: the step's dirty rectangles are only gathered.
enum class Conversion { Plain, Table, Pairs, Converter, None };

// What is done to the marked rectangles before they are converted: nothing, or joined where
// their bounding box costs no more (what the SDL display does).
enum class Merge { None, Coalesce };

struct Presenting {
  Conversion conversion = Conversion::Plain;
  Merge merge = Merge::None;
  const RowConverter::Variant* variant = nullptr;
};

// The frame step with its presentation: the scene composed in a WinG surface, each sprite's
// union rectangle blitted into the window, and the screen's dirty rectangles converted through
// the hardware palette into a 32-bit picture, as a desktop backend shows them.
struct PresentedScene {
  Scene scene;
  FullScreenWindow geometry;
  BITMAPINFO info{};
  HDC wingDC = nullptr;
  HDC windowDC = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::vector<RECT> dirty;
  std::vector<std::uint32_t> target = std::vector<std::uint32_t>(1024u * 768u);
  Palette256 palette{};
  PixelTable table{};
  std::optional<PairTable> pairs;
  std::optional<RowConverter> converter;
  std::int64_t converted = 0;  // pixels converted, for the counters
  // Where the time of the steps went, for the counters.
  struct Phases {
    double compose = 0, blit = 0, merge = 0, convert = 0;
  } spent;

  PresentedScene() {
    InstallScreen(1024, 768);
    SetWindowGeometry(&geometry);
    // A realised palette: the free entries hold the scene's colours.
    std::mt19937 random(13);
    PALETTEENTRY free[236];
    for (PALETTEENTRY& e : free)
      e = PALETTEENTRY{static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
    TheScreen().SetHardwareEntries(10, free);
    palette = TheScreen().HardwarePalette();
    table = MakePixelTable(palette, PixelLayout{});
    pairs.emplace(table);

    WinGRecommendDIBFormat(&info);
    info.bmiHeader.biWidth = 1024;
    info.bmiHeader.biHeight *= 768;
    for (int i = 0; i < 256; ++i) info.bmiColors[i] = RGBQUAD{palette[i].peBlue, palette[i].peGreen, palette[i].peRed, 0};
    wingDC = WinGCreateDC();
    void* bits = nullptr;
    bitmap = WinGCreateBitmap(wingDC, &info, &bits);
    old = SelectObject(wingDC, reinterpret_cast<HGDIOBJ>(bitmap));
    windowDC = GetDC(FullScreenWindow::Handle());
    // The composed picture moves into the WinG surface, rows in its own order.
    auto* surfaceBits = static_cast<BYTE*>(bits);
    const bool topDown = info.bmiHeader.biHeight < 0;
    for (int y = 0; y < 768; ++y)
      std::memcpy(surfaceBits + static_cast<std::size_t>(topDown ? y : 767 - y) * 1024, &scene.ownSurface.At(0, y), 1024);
    scene.surfaceHeader = &info.bmiHeader;
    scene.surfaceBits = surfaceBits;
    // Everything is shown once before the frames start.
    WinGBitBlt(windowDC, -1, -1, 1024, 768, wingDC, 0, 0);
    TheScreen().TakeDirty(dirty);
  }
  ~PresentedScene() {
    ReleaseDC(FullScreenWindow::Handle(), windowDC);
    SelectObject(wingDC, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(wingDC);
    SetWindowGeometry(nullptr);
  }
  PresentedScene(const PresentedScene&) = delete;
  PresentedScene& operator=(const PresentedScene&) = delete;

  void Step(const RowLoops& loops, const Presenting& how) {
    const Conversion conversion = how.conversion;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double>(to - from).count();
    };
    const Clock::time_point start = Clock::now();
    scene.Step(loops);
    const Clock::time_point composed = Clock::now();
    // The surface sits at (-1, -1) of a client area of its own size.
    for (const Scene::Sprite& s : scene.sprites) {
      const RECT u = Scene::Union(s);
      WinGBitBlt(windowDC, u.left - 1, u.top - 1, u.right - u.left, u.bottom - u.top, wingDC, u.left, u.top);
    }
    PaletteScreen& screen = TheScreen();
    screen.TakeDirty(dirty);
    const Clock::time_point blitted = Clock::now();
    if (how.merge == Merge::Coalesce) CoalesceRects(dirty);
    const Clock::time_point merged = Clock::now();
    spent.compose += seconds(start, composed);
    spent.blit += seconds(composed, blitted);
    spent.merge += seconds(blitted, merged);
    auto* pixels = reinterpret_cast<std::uint8_t*>(target.data());
    for (const RECT& marked : dirty) {
      // As the SDL display does: a streaming converter gets whole lines.
      const bool widen = conversion == Conversion::Converter && converter->Streams();
      const RECT r = widen ? WidenToTargetLines(marked, RECT{0, 0, 1024, 768}, 0, pixels, 1024 * 4) : marked;
      converted += static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
      if (conversion == Conversion::None) continue;
      if (conversion == Conversion::Plain) {
        for (int y = r.top; y < r.bottom; ++y)
          ConvertRowPlain(screen.Row(y) + r.left, target.data() + static_cast<std::size_t>(y) * 1024 + r.left,
                          r.right - r.left, palette, PixelLayout{});
      } else if (conversion == Conversion::Converter) {
        ConvertArea(screen, r, *converter, 0, 0, 1, pixels, 1024 * 4, 1024, 768);
      } else {
        ConvertArea(screen, r, table, conversion == Conversion::Pairs ? &*pairs : nullptr, 0, 0, 1, pixels, 1024 * 4,
                    1024, 768);
      }
    }
    spent.convert += seconds(merged, Clock::now());
  }
};

// Larger than the last-level cache: walking it between steps leaves the scene's pictures cold.
void EvictCaches() {
  static std::vector<BYTE> big(96u << 20, 1);
  unsigned sum = 0;
  for (std::size_t i = 0; i < big.size(); i += 64) sum += big[i]++;
  benchmark::DoNotOptimize(sum);
}

void FrameStep(benchmark::State& state, bool fast, bool cold) {
  Scene scene;
  const RowLoops& loops = fast ? FastRowLoops() : PlainRowLoops();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    scene.Step(loops);
    benchmark::ClobberMemory();
  }
}

void PresentedFrameStep(benchmark::State& state, bool fast, Presenting how, bool cold) {
  PresentedScene presented;
  if (how.variant) presented.converter.emplace(presented.table, *how.variant);
  const RowLoops& loops = fast ? FastRowLoops() : PlainRowLoops();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    presented.Step(loops, how);
    benchmark::ClobberMemory();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["converted_px"] = benchmark::Counter(static_cast<double>(presented.converted) / steps);
  // Each phase's share of a step, in microseconds: composing, blitting to the screen,
  // merging the dirty rectangles, converting them.
  state.counters["compose_us"] = benchmark::Counter(presented.spent.compose * 1e6 / steps);
  state.counters["blit_us"] = benchmark::Counter(presented.spent.blit * 1e6 / steps);
  state.counters["merge_us"] = benchmark::Counter(presented.spent.merge * 1e6 / steps);
  state.counters["convert_us"] = benchmark::Counter(presented.spent.convert * 1e6 / steps);
}

// Only the conversion of one step's coalesced dirty rectangles, with each row converter. The
// screen rows are read before timing, as in a whole step where they were just written; the
// 32-bit target is cold or hot.
void ConvertPresented(benchmark::State& state, const RowConverter::Variant& variant, bool cold) {
  PresentedScene presented;
  presented.converter.emplace(presented.table, variant);
  for (int k = 0; k < 5; ++k) presented.Step(FastRowLoops(), Presenting{Conversion::None, Merge::Coalesce, nullptr});
  const std::vector<RECT> rects = presented.dirty;
  const PaletteScreen& screen = TheScreen();
  auto* target = reinterpret_cast<std::uint8_t*>(presented.target.data());
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      unsigned sum = 0;
      for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; x += 16) sum += screen.Row(y)[x];
      benchmark::DoNotOptimize(sum);
      state.ResumeTiming();
    }
    for (const RECT& r : rects) ConvertArea(screen, r, *presented.converter, 0, 0, 1, target, 1024 * 4, 1024, 768);
    benchmark::ClobberMemory();
  }
}

void RegisterFrameSteps() {
  for (bool cold : {true, false}) {
    const std::string prefix = std::string("BM_FrameStep/") + (cold ? "cold/" : "hot/");
    benchmark::RegisterBenchmark((prefix + "transparent_opaque_plain").c_str(),
                                 [cold](benchmark::State& s) { FrameStep(s, false, cold); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((prefix + "transparent_opaque_fast").c_str(),
                                 [cold](benchmark::State& s) { FrameStep(s, true, cold); })
        ->Unit(benchmark::kMicrosecond);
  }
  // The same step with its presentation: WinGBitBlt of the union rectangles and their conversion to 32 bits.
  // "fast" is what the SDL display does; the others take parts of it away to show what each part is worth.
  struct Form {
    std::string name;
    bool fast;
    Presenting how;
  };
  std::vector<Form> forms = {
      {"transparent_opaque_plain", false, {Conversion::Plain, Merge::None, nullptr}},
      {"transparent_opaque_fast", true, {Conversion::Converter, Merge::Coalesce, &RowConverter::Best()}},
      {"transparent_opaque_fast_overlapping", true, {Conversion::Converter, Merge::None, &RowConverter::Best()}},
      {"transparent_opaque_fast_table", true, {Conversion::Table, Merge::Coalesce, nullptr}},
      {"transparent_opaque_fast_pairs", true, {Conversion::Pairs, Merge::Coalesce, nullptr}},
  };
  for (const RowConverter::Variant& v : RowConverter::Variants())
    if (v.supported() && &v != &RowConverter::Best())
      forms.push_back({std::string("transparent_opaque_fast_") + v.name, true, {Conversion::Converter, Merge::Coalesce, &v}});
  for (bool cold : {true, false})
    for (const RowConverter::Variant& v : RowConverter::Variants())
      if (v.supported())
        benchmark::RegisterBenchmark((std::string("BM_ConvertPresented/") + (cold ? "cold/" : "hot/") + v.name).c_str(),
                                     [&v, cold](benchmark::State& s) { ConvertPresented(s, v, cold); })
            ->Unit(benchmark::kMicrosecond);
  for (bool cold : {true, false})
    for (const Form& f : forms)
      benchmark::RegisterBenchmark((std::string("BM_FrameStepPresented/") + (cold ? "cold/" : "hot/") + f.name).c_str(),
                                   [f, cold](benchmark::State& s) { PresentedFrameStep(s, f.fast, f.how, cold); })
          ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCopies();
  RegisterFrameSteps();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("fast row loops: %s; row converter: %s\n", FastRowLoops().name, RowConverter::Best().name);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The blitters side by side on the same pictures: the plain loops, every
// row-loop and span-copy implementation this processor runs (each under its
// own name), the dispatcher's choice ("fast"), memcpy of the same rectangle,
// and SDL2's colour-key blit with and without RLE acceleration; on synthetic
// pictures and on the real frames of the program's resources. Then a whole
// frame step on a 1024 x 768 surface with the real frames, with and without
// presenting what it changed, for the plain loops, the choice, and the choice
// of every processor class this machine can run. After the results, with console
// output, the speed goals as ratios of this run's medians (bench/GoalReport.h).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

#include "bench/GoalReport.h"
#include "gfx/BlitterChoice.h"
#include "gfx/Blitters.h"
#include "gfx/DibImage.h"
#include "gfx/DrawnBands.h"
#include "gfx/IdentityPalette.h"
#include "gfx/OpaqueSpans.h"
#include "gfx/PackedDib.h"
#include "gfx/RepeatingRows.h"
#include "gfx/SpanCopy.h"
#include "platform/CoalesceRects.h"
#include "platform/DisjointCover.h"
#include "platform/Gdi.h"
#include "platform/Prefetch.h"
#include "platform/Screen.h"
#include "platform/Resources.h"
#include "platform/WinG.h"
#include "platform/WinUser.h"
#include "platform/sdl2/PaletteConversion.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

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
  Picture(const BITMAPINFOHEADER* from, const BYTE* fromBits) : Picture(from->biWidth, std::abs(from->biHeight), from->biHeight < 0) {
    std::memcpy(bits.data(), fromBits, bits.size());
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

// The frames the saver draws: the program's own pictures, remapped to the identity palette
// as the saver's set-up does, so that index 0 is transparent where it is on the screen.
struct ResourceFrames {
  std::vector<Picture> chars, bursts, banner, dot;
  std::vector<Picture> sky;  // the background's tile
};

const ResourceFrames& RealFrames() {
  static const ResourceFrames frames = [] {
    RegisterProgramResources();
    InstallScreen(1024, 768);
    auto load = [](int id) {
      auto* image = new CDibImage;  // kept for the process, as the saver's are
      if (!image->Load(id)) {
        std::fprintf(stderr, "bitmap %d is missing\n", id);
        std::exit(1);
      }
      return image;
    };
    std::vector<CDibImage*> chars, bursts;
    for (int i = 0; i < kAnimationFrames; ++i) chars.push_back(load(kBitmapGlimmetFirst + i));
    for (int i = 0; i < kAnimationFrames; ++i) bursts.push_back(load(kBitmapBurstFirst + i));
    CDibImage* banner = load(kBitmapBanner);
    CDibImage* dot = load(kBitmapStarDot);
    CDibImage* sky = load(kBitmapNightSky);
    CIdentityPalette palette;
    for (CDibImage* image : {chars[0], bursts[0], sky, banner, dot}) palette.MergeColors(image, TRUE, TRUE);
    palette.Create();
    ResourceFrames out;
    auto adopt = [&](CDibImage* image, std::vector<Picture>& into) {
      image->AdoptPalette(&palette);
      into.emplace_back(image->GetHeader(), image->GetBits());
    };
    for (CDibImage* image : chars) adopt(image, out.chars);
    for (CDibImage* image : bursts) adopt(image, out.bursts);
    adopt(banner, out.banner);
    adopt(dot, out.dot);
    adopt(sky, out.sky);
    return out;
  }();
  return frames;
}

Picture Surface(bool topDown) {
  Picture p(1024, 768, topDown);
  for (std::size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = static_cast<BYTE>(i * 7 % 251);
  return p;
}

// How a copy is made: the plain loops, one row-loop implementation, one span copy (the picture
// indexed first), the dispatcher's choice as the saver uses it, memcpy of the rectangle's rows,
// or SDL's blitter.
enum class Way { Plain, Rows, Spans, Fast, Memcpy, Sdl, SdlRle };

struct Method {
  std::string name;
  Way way;
  const RowLoops* rows = nullptr;
  const SpanLoops* spans = nullptr;
};

// Every method this processor runs.
std::vector<Method> Methods(bool transparent) {
  std::vector<Method> out{{"plain", Way::Plain}};
  for (const RowLoops& v : AllRowLoops())
    if (std::strcmp(v.name, PlainRowLoops().name) != 0 && v.supported()) out.push_back({v.name, Way::Rows, &v});
  if (transparent)
    for (const SpanLoops& v : AllSpanLoops())
      if (v.supported()) out.push_back({v.name, Way::Spans, nullptr, &v});
  out.push_back({"fast", Way::Fast});
  out.push_back({"memcpy", Way::Memcpy});
  out.push_back({"sdl", Way::Sdl});
  if (transparent) out.push_back({"sdl_rle", Way::SdlRle});
  return out;
}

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

// Draws the frames in turn, one per iteration, as an animated sprite does. SDL surfaces are
// top-down; both sides are made top-down there so that SDL copies the same bytes.
void CopyBench(benchmark::State& state, std::vector<Picture> frames, const Method& m, bool transparent) {
  const bool sdl = m.way == Way::Sdl || m.way == Way::SdlRle;
  Picture dst = Surface(sdl);
  if (sdl) {
    for (Picture& src : frames) {
      Picture top(src.W(), src.H(), true);
      for (int y = 0; y < src.H(); ++y)
        for (int x = 0; x < src.W(); ++x) top.At(x, y) = src.At(x, y);
      src = top;
    }
  }
  const std::size_t n = frames.size();
  std::vector<OpaqueSpans> index(n);
  for (std::size_t i = 0; i < n; ++i) index[i].Make(&frames[i].header, frames[i].bits.data(), 0);
  const int x0 = 100, y0 = 100;
  std::int64_t pixels = 0;
  std::size_t k = 0;
  if (sdl) {
    std::vector<SDL_Surface*> sources;
    SDL_Surface* d = ToSdl(dst, GreyPalette());
    for (Picture& src : frames) {
      SDL_Surface* s = ToSdl(src, GreyPalette());
      if (transparent) SDL_SetColorKey(s, SDL_TRUE, 0);
      SDL_SetSurfaceRLE(s, m.way == Way::SdlRle ? 1 : 0);
      SDL_Rect r{x0, y0, src.W(), src.H()};
      SDL_BlitSurface(s, nullptr, d, &r);  // encodes the RLE form once
      sources.push_back(s);
    }
    for (auto _ : state) {
      const Picture& src = frames[k];
      SDL_Rect r{x0, y0, src.W(), src.H()};
      SDL_BlitSurface(sources[k], nullptr, d, &r);
      pixels += src.W() * src.H();
      if (++k == n) k = 0;
      benchmark::ClobberMemory();
    }
    for (SDL_Surface* s : sources) SDL_FreeSurface(s);
    SDL_FreeSurface(d);
  } else {
    const RowLoops& rows = m.way == Way::Plain ? PlainRowLoops() : m.way == Way::Rows ? *m.rows : FastRowLoops();
    const bool bySpans = transparent && (m.way == Way::Spans || m.way == Way::Fast);
    for (auto _ : state) {
      Picture& src = frames[k];
      const auto w = static_cast<std::int16_t>(src.W()), h = static_cast<std::int16_t>(src.H());
      if (m.way == Way::Memcpy) {
        const int xd = transparent ? x0 : x0 % src.W(), yd = transparent ? y0 : y0 % src.H();
        const int cw = std::min(src.W(), dst.W() - xd), ch = std::min(src.H(), dst.H() - yd);
        for (int y = 0; y < ch; ++y) std::memcpy(&dst.At(xd, yd + y), &src.At(0, y), static_cast<std::size_t>(cw));
      } else if (bySpans && m.way == Way::Spans) {
        CopyDibRectTransparent(*m.spans, index[k], &dst.header, dst.bits.data(), x0, y0, 0, 0, w, h);
      } else if (bySpans) {  // as a sprite draws: the index, by the span copy or the row loops chosen
        CopyDibRectTransparent(index[k], &dst.header, dst.bits.data(), x0, y0, 0, 0, w, h);
      } else if (transparent) {
        CopyDibRectTransparent(rows, &dst.header, dst.bits.data(), x0, y0, &src.header, src.bits.data(), 0, 0, w, h, 0);
      } else {
        CopyDibRect(rows, &dst.header, dst.bits.data(), x0 % src.W(), y0 % src.H(), &src.header, src.bits.data(), 0, 0,
                    w, h);
      }
      pixels += src.W() * src.H();
      if (++k == n) k = 0;
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(pixels);
  if (transparent) {
    // What the span copies work through, per frame: spans and their fixed-size moves.
    double spans = 0, moves = 0;
    for (const OpaqueSpans& i : index) {
      spans += static_cast<double>(i.SpanCount());
      for (int c = 0; c < OpaqueSpans::kMoveClasses; ++c) moves += static_cast<double>(i.Moves(c).size());
    }
    state.counters["spans"] = spans / static_cast<double>(n);
    state.counters["moves"] = moves / static_cast<double>(n);
  }
}

// A copy takes a microsecond or less, so one pass of a shared machine's noise moves it by a
// fifth or more and a ratio of two copies read from one pass swings between runs (the SDL
// RLE blit measured 1.36x to 2.1x of the character copy over runs). Each copy is measured in
// many short passes, interleaved with the other copies', and reported by their median.
constexpr int kCopyRepetitions = 15;
constexpr double kCopyPassSeconds = 0.05;
benchmark::internal::Benchmark* AsCopy(benchmark::internal::Benchmark* b) {
  return b->Repetitions(kCopyRepetitions)->MinTime(kCopyPassSeconds)->ReportAggregatesOnly(true);
}

void RegisterCopies() {
  const ResourceFrames& real = RealFrames();
  struct Named {
    const char* name;
    std::vector<Picture> frames;
  } pictures[] = {{"char", {Creature()}},          {"burst", {BurstStar()}},         {"banner", {Banner()}},
                  {"char_res", real.chars},        {"burst_res", real.bursts},       {"banner_res", real.banner}};
  for (const Named& p : pictures)
    for (const Method& m : Methods(true))
      AsCopy(benchmark::RegisterBenchmark((std::string("BM_TransparentCopy/") + p.name + "/" + m.name).c_str(),
                                          [frames = p.frames, m](benchmark::State& s) { CopyBench(s, frames, m, true); }));
  for (const Method& m : Methods(false))
    AsCopy(benchmark::RegisterBenchmark((std::string("BM_OpaqueCopy/full/") + m.name).c_str(),
                                        [m](benchmark::State& s) { CopyBench(s, {Surface(false)}, m, false); }));
  // Erasing a glimmet: a rectangle of its size copied whole, row by row.
  for (const Method& m : Methods(false))
    AsCopy(benchmark::RegisterBenchmark((std::string("BM_OpaqueCopy/char/") + m.name).c_str(), [m](benchmark::State& s) {
      Picture rect(89, 159, false);
      for (std::size_t i = 0; i < rect.bits.size(); ++i) rect.bits[i] = static_cast<BYTE>(1 + i % 200);
      CopyBench(s, {rect}, m, false);
    }));
}

// The loops a frame step runs: `rows` erases, and draws too when `spans` is null; otherwise the
// frames are drawn from their span indexes with `spans`. With `keptRows`, erasing reads the
// snapshot's kept rows and copies every erase in turn (CopyInTurn, the opaque copy of every
// fast row loop), as the saver does; the plain form erases with `rows` from the whole snapshot.
struct StepLoops {
  const RowLoops* rows;
  const SpanLoops* spans;
  bool keptRows = true;
};

// The saver's background: the night-sky tile laid every 200 columns and rows, column by column,
// as the saver lays it; its rows repeat every 200.
constexpr int kSkyPeriod = 200;
Picture NightSkySnapshot() {
  Picture p(1024, 768, false);
  const Picture& tile = RealFrames().sky.front();
  for (int x = 0; x < 1024 + 2 * kSkyPeriod; x += kSkyPeriod)
    for (int y = 0; y < 768 + 2 * kSkyPeriod; y += kSkyPeriod)
      CopyDibRect(PlainRowLoops(), &p.header, p.bits.data(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                  &tile.header, tile.bits.data(), 0, 0, 1024, 768);
  return p;
}

// One frame step with the saver's real frames and background: every sprite erases its previous
// rectangle from the snapshot, then draws its next frame.
struct Scene {
  Picture ownSurface = Surface(true);
  BITMAPINFOHEADER* surfaceHeader = &ownSurface.header;
  BYTE* surfaceBits = ownSurface.bits.data();
  Picture snapshot = NightSkySnapshot();
  RepeatingRows snapshotRows = [this] {
    RepeatingRows rows;
    if (!rows.Make(&snapshot.header, snapshot.bits.data(), kSkyPeriod)) {
      std::fprintf(stderr, "the night-sky snapshot does not repeat every %d rows\n", kSkyPeriod);
      std::exit(1);
    }
    return rows;
  }();
  struct Animation {
    std::vector<Picture> frames;
    std::vector<OpaqueSpans> index;
    explicit Animation(const std::vector<Picture>& from) : frames(from), index(from.size()) {
      for (std::size_t i = 0; i < frames.size(); ++i) index[i].Make(&frames[i].header, frames[i].bits.data(), 0);
    }
  };
  Animation chars{RealFrames().chars}, bursts{RealFrames().bursts}, banner{RealFrames().banner},
      dot{RealFrames().dot};
  struct Sprite {
    const Animation* animation;
    int frame;
    int x, y, dx, dy;
    int px, py, pw, ph;  // the previous rectangle
    DrawnBands drawn, erased;  // kept only when the step is told to, as the saver's sprites do
    const Picture& Now() const { return animation->frames[static_cast<std::size_t>(frame)]; }
  };
  std::vector<Sprite> sprites;
  Scene() {
    std::mt19937 rng(11);
    auto add = [&](const Animation* a, int count) {
      for (int i = 0; i < count; ++i) {
        const int frame = static_cast<int>(rng() % a->frames.size());
        const Picture& p = a->frames[static_cast<std::size_t>(frame)];
        const int x = static_cast<int>(rng() % 1024) - p.W() / 2, y = static_cast<int>(rng() % 768) - p.H() / 2;
        sprites.push_back({a, frame, x, y, static_cast<int>(rng() % 9) - 4, static_cast<int>(rng() % 9) - 4, x, y,
                           p.W(), p.H(), {}, {}});
      }
    };
    add(&bursts, 16);
    add(&chars, 32);
    add(&dot, 90);
    add(&banner, 1);
  }
  // Every form measures the same frames: the motion starts again every kCycle steps.
  static constexpr int kCycle = 64;
  std::vector<Sprite> start;
  std::vector<RowsCopy> erases;
  int steps = 0;

  void Step(const StepLoops& loops, bool keepDrawnBands = false) {
    if (steps++ % kCycle == 0) {
      if (start.empty()) start = sprites;
      sprites = start;
    }
    for (Sprite& s : sprites) {
      s.px = s.x;
      s.py = s.y;
      s.pw = s.Now().W();
      s.ph = s.Now().H();
      if (++s.frame == static_cast<int>(s.animation->frames.size())) s.frame = 0;
      s.x += s.dx;
      s.y += s.dy;
      if (s.x < -s.Now().W() || s.x > 1024) s.dx = -s.dx;
      if (s.y < -s.Now().H() || s.y > 768) s.dy = -s.dy;
    }
    erases.clear();
    for (Sprite& s : sprites) {
      const auto w = static_cast<std::int16_t>(s.pw), h = static_cast<std::int16_t>(s.ph);
      // As the saver erases: planned, then copied in turn below (the copy every fast row loop
      // makes of opaque rows).
      if (loops.keptRows)
        PlanDibRect(surfaceHeader, surfaceBits, s.px, s.py, snapshotRows, s.px, s.py, w, h, erases);
      else
        CopyDibRect(*loops.rows, surfaceHeader, surfaceBits, s.px, s.py, &snapshot.header, snapshot.bits.data(), s.px,
                    s.py, w, h);
      if (keepDrawnBands) {
        std::swap(s.erased, s.drawn);
        s.drawn.Clear();
      }
    }
    CopyInTurn(erases);
    const auto indexOf = [](const Sprite& s) -> const OpaqueSpans& {
      return s.animation->index[static_cast<std::size_t>(s.frame)];
    };
    // As the saver draws in turn (DrawInTurn): each index and picture header asked for a few
    // draws ahead, then what its copy reads first. Row loops read neither.
    const auto askForIndex = [&](int i) {
      if (!loops.spans) return;
      indexOf(sprites[static_cast<std::size_t>(i)]).AskForFields();
      prefetch::Line(&sprites[static_cast<std::size_t>(i)].Now());
    };
    const auto askForDrawing = [&](int i) {
      if (!loops.spans) return;
      const Sprite& s = sprites[static_cast<std::size_t>(i)];
      indexOf(s).AskForDrawing(s.y);
    };
    prefetch::EachItemAsking(static_cast<int>(sprites.size()), askForIndex, askForDrawing, [&](int i) {
      Sprite& s = sprites[static_cast<std::size_t>(i)];
      const Picture& p = s.Now();
      const auto w = static_cast<std::int16_t>(p.W()), h = static_cast<std::int16_t>(p.H());
      const OpaqueSpans& index = indexOf(s);
      if (loops.spans)
        CopyDibRectTransparent(*loops.spans, index, surfaceHeader, surfaceBits, s.x, s.y, 0, 0, w, h);
      else
        CopyDibRectTransparent(*loops.rows, surfaceHeader, surfaceBits, s.x, s.y, &p.header, p.bits.data(), 0, 0, w,
                               h, 0);
      if (keepDrawnBands) s.drawn.Record(&index, w, h, s.x, s.y, 1024, 768);
    });
  }
  // What a sprite presents: the union of its previous and current rectangles.
  static RECT Union(const Sprite& s) {
    return RECT{static_cast<std::int16_t>(std::min(s.px, s.x)), static_cast<std::int16_t>(std::min(s.py, s.y)),
                static_cast<std::int16_t>(std::max(s.px + s.pw, s.x + s.Now().W())),
                static_cast<std::int16_t>(std::max(s.py + s.ph, s.y + s.Now().H()))};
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

// How the dirty rectangles are merged before they are converted: not at all, coalesced, or as
// the SDL display does (a streaming converter's rectangles widened to whole lines and made
// disjoint, any other's coalesced).
enum class Merge { None, Coalesce, AsDisplay };

// Where the converted pixels are read: the 8-bit screen the union rectangles were copied to,
// or the surface itself, shown directly (WinGShowDirect, what the saver does): its blits only
// say what changed.
enum class Source { Screen, Surface };

struct Presenting {
  Conversion conversion = Conversion::Plain;
  Merge merge = Merge::None;
  const RowConverter::Variant* variant = nullptr;
  Source source = Source::Screen;
  // Each blit tells which bands of it changed (WinGBitBltChanged), as the saver's sprites do.
  bool told = false;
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
  std::vector<RECT> parts;  // one sprite's changed bands
  CoalesceScratch coalesceScratch;  // kept from step to step, as the displays keep theirs
  DisjointCoverScratch coverScratch;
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

  explicit PresentedScene(Source source = Source::Screen) {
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
    if (source == Source::Surface) WinGShowDirect(wingDC, TRUE);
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

  // What is converted of a marked rectangle: as the SDL display does, a streaming converter gets
  // whole lines.
  RECT ConvertedArea(const RECT& marked, Conversion conversion) const {
    if (conversion != Conversion::Converter || !converter->Streams()) return marked;
    return WidenToTargetLines(marked, RECT{0, 0, 1024, 768}, 0, reinterpret_cast<const std::uint8_t*>(target.data()),
                              1024 * 4);
  }

  void Step(const StepLoops& loops, const Presenting& how) {
    const Conversion conversion = how.conversion;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double>(to - from).count();
    };
    const Clock::time_point start = Clock::now();
    TheScreen().CheckBacking();  // as the message loop does before each message
    scene.Step(loops, how.told);
    const Clock::time_point composed = Clock::now();
    // The surface sits at (-1, -1) of a client area of its own size.
    const PaletteScreen& screen = TheScreen();
    for (const Scene::Sprite& s : scene.sprites) {
      const RECT u = Scene::Union(s);
      if (how.told) {
        parts.clear();
        DrawnBands::AppendUnion(s.erased, s.drawn, parts);
        WinGBitBltChanged(windowDC, u.left - 1, u.top - 1, u.right - u.left, u.bottom - u.top, wingDC, u.left, u.top,
                          parts.data(), static_cast<int>(parts.size()));
      } else {
        WinGBitBlt(windowDC, u.left - 1, u.top - 1, u.right - u.left, u.bottom - u.top, wingDC, u.left, u.top);
      }
    }
    TheScreen().TakeDirty(dirty);
    const Clock::time_point blitted = Clock::now();
    const bool widened = how.merge == Merge::AsDisplay && conversion == Conversion::Converter && converter->Streams();
    if (widened) {
      for (RECT& r : dirty) r = ConvertedArea(r, conversion);
      CoverDisjointly(dirty, coverScratch);
    } else if (how.merge != Merge::None) {
      CoalesceRects(dirty, coalesceScratch);
    }
    const Clock::time_point merged = Clock::now();
    spent.compose += seconds(start, composed);
    spent.blit += seconds(composed, blitted);
    spent.merge += seconds(blitted, merged);
    auto* pixels = reinterpret_cast<std::uint8_t*>(target.data());
    for (const RECT& marked : dirty) {
      const RECT r = widened ? marked : ConvertedArea(marked, conversion);
      converted += static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
      if (conversion == Conversion::None) continue;
      if (conversion == Conversion::Plain) {
        for (int y = r.top; y < r.bottom; ++y)
          ConvertRowPlain(screen.Row(y) + r.left, target.data() + static_cast<std::size_t>(y) * 1024 + r.left,
                          r.right - r.left, palette, PixelLayout{});
      } else if (conversion == Conversion::Converter) {
        ConvertArea(screen, r, *converter, 0, 0, 1, pixels, 1024 * 4, 1024, 768, false);
      } else {
        ConvertArea(screen, r, table, conversion == Conversion::Pairs ? &*pairs : nullptr, 0, 0, 1, pixels, 1024 * 4,
                    1024, 768);
      }
    }
    // As the display does: the streamed stores are fenced once, before the frame is handed on.
    if (conversion == Conversion::Converter && converter->Streams()) RowConverter::FenceStreams();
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

const StepLoops kPlainLoops{&PlainRowLoops(), nullptr, false};
const StepLoops& FastLoops() {
  static const StepLoops loops{&FastRowLoops(), FastSpanLoops()};
  return loops;
}

void FrameStep(benchmark::State& state, StepLoops loops, bool cold) {
  Scene scene;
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

void PresentedFrameStep(benchmark::State& state, StepLoops loops, Presenting how, bool cold) {
  PresentedScene presented(how.source);
  if (how.variant) presented.converter.emplace(presented.table, *how.variant);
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

// The memory the chosen presented step touches, touched and nothing more: every line it reads
// read once and every line it writes written once, a step's rectangles at a time, in the
// step's order. Run cold beside the step, it shows how much of the step's time its memory
// alone takes: where the two are alike, quicker arithmetic cannot make the step quicker, and
// only touching less memory can. (It leaves out the sprites' own objects and the code, so it
// errs on the short side.)
class MemoryFootprint {
 public:
  // Rows of bytes from `first`, `pitch` apart.
  struct Area {
    const std::uint8_t* first;
    std::ptrdiff_t pitch;
    int bytes, rows;
    bool write;
  };
  void Read(const void* first, std::ptrdiff_t pitch, int bytes, int rows) { Add(first, pitch, bytes, rows, false); }
  void Write(const void* first, std::ptrdiff_t pitch, int bytes, int rows) { Add(first, pitch, bytes, rows, true); }
  void EndStep() { m_stepEnds.push_back(m_areas.size()); }
  std::size_t Steps() const { return m_stepEnds.size(); }
  // Touches every line of step k's areas: a read of the first byte of each line read, the
  // first byte of each line written written back.
  void Touch(std::size_t k) const {
    unsigned sum = 0;
    EachLine(
        k,
        // Asked for a few rows ahead, as the step's own loops ask: the walk waits on memory
        // as little as they do.
        [](const Area& a, int y) {
          prefetch::RowsAhead(a.first, a.pitch, static_cast<std::size_t>(a.bytes), y, a.rows);
        },
        [&](const Area& a, std::uintptr_t, const std::uint8_t* first) {
          auto* line = const_cast<volatile std::uint8_t*>(first);
          if (a.write) {
            *line = *line;
          } else {
            sum += *line;
          }
        });
    benchmark::DoNotOptimize(sum);
  }
  // One line of memory as the streamed walk touches it: its first byte the step uses.
  struct Line {
    const std::uint8_t* at;
    bool write;
  };
  // Each line step k touches, once, in the order the step first touches it.
  std::vector<Line> Lines(std::size_t k) const {
    std::vector<Line> lines;
    std::unordered_set<std::uintptr_t> seen;
    EachLine(
        k, [](const Area&, int) {},
        [&](const Area& a, std::uintptr_t line, const std::uint8_t* first) {
          if (seen.insert(line).second) lines.push_back(Line{first, a.write});
        });
    return lines;
  }
  // Touches those lines as one stream, asking for each `ahead` lines before it is touched: no
  // line waits on the end of a rectangle or a phase before it is asked for.
  static void TouchAsStream(const std::vector<Line>& lines, std::size_t ahead) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i + ahead < lines.size()) prefetch::Line(lines[i + ahead].at);
      auto* line = const_cast<volatile std::uint8_t*>(lines[i].at);
      if (lines[i].write) {
        *line = *line;
      } else {
        sum += *line;
      }
    }
    benchmark::DoNotOptimize(sum);
  }

 private:
  // Runs row(area, y) before each row of step k's areas and then line(area, address, first)
  // for each 64-byte line of that row: its address, and the row's first byte in it.
  template <typename Row, typename LineOf>
  void EachLine(std::size_t k, Row row, LineOf line) const {
    for (std::size_t i = k == 0 ? 0 : m_stepEnds[k - 1]; i < m_stepEnds[k]; ++i) {
      const Area& a = m_areas[i];
      for (int y = 0; y < a.rows; ++y) {
        row(a, y);
        const auto start = reinterpret_cast<std::uintptr_t>(a.first + y * a.pitch);
        const auto end = start + static_cast<std::uintptr_t>(a.bytes);
        for (std::uintptr_t at = start & ~std::uintptr_t{63}; at < end; at += 64)
          line(a, at, reinterpret_cast<const std::uint8_t*>(std::max(at, start)));
      }
    }
  }
  void Add(const void* first, std::ptrdiff_t pitch, int bytes, int rows, bool write) {
    if (bytes > 0 && rows > 0)
      m_areas.push_back(Area{static_cast<const std::uint8_t*>(first), pitch, bytes, rows, write});
  }
  std::vector<Area> m_areas;
  std::vector<std::size_t> m_stepEnds;
};

// The footprint of one presented step just taken: each sprite's erase (the kept rows it reads,
// the surface rows it writes), its draw (its span index's moves and their offsets, the band
// hulls recorded, the surface rows), then the conversion of the step's dirty rectangles.
void NoteStep(const PresentedScene& presented, MemoryFootprint& footprint) {
  const Scene& scene = presented.scene;
  const auto clipped = [](int x, int y, int w, int h) {
    return IntersectRects(MakeRect(x, y, x + w, y + h), RECT{0, 0, 1024, 768});
  };
  const auto surfaceRow = [&](int y) { return scene.surfaceBits + static_cast<std::size_t>(y) * 1024; };
  // The erases as the step plans them: blocks of the kept rows, each copied to the surface.
  std::vector<RowsCopy> erases;
  for (const Scene::Sprite& s : scene.sprites)
    PlanDibRect(scene.surfaceHeader, scene.surfaceBits, static_cast<std::int16_t>(s.px), static_cast<std::int16_t>(s.py),
                scene.snapshotRows, static_cast<std::int16_t>(s.px), static_cast<std::int16_t>(s.py),
                static_cast<std::int16_t>(s.pw), static_cast<std::int16_t>(s.ph), erases);
  for (const RowsCopy& e : erases) {
    footprint.Read(e.src, e.srcStep, e.width, e.height);
    footprint.Write(e.dst, e.dstStep, e.width, e.height);
  }
  for (const Scene::Sprite& s : scene.sprites) {
    const OpaqueSpans& index = s.animation->index[static_cast<std::size_t>(s.frame)];
    std::size_t bytes = 0, moves = 0;
    for (int c = 0; c < OpaqueSpans::kMoveClasses; ++c) {
      moves += index.Moves(c).size();
      bytes += index.Moves(c).size() * static_cast<std::size_t>(OpaqueSpans::kMoveSizes[c]);
    }
    footprint.Read(index.MoveBytes(), 0, static_cast<int>(bytes), 1);
    footprint.Read(index.MoveOffsets(1024), 0, static_cast<int>(moves * sizeof(std::int32_t)), 1);
    if (s.y >= 0) {
      const auto hulls = index.BandHulls(s.y % DrawnBands::kRowsPerBand);
      footprint.Read(hulls.data(), 0, static_cast<int>(hulls.size_bytes()), 1);
    }
    const RECT d = clipped(s.x, s.y, s.Now().W(), s.Now().H());
    footprint.Write(surfaceRow(d.top) + d.left, 1024, d.right - d.left, d.bottom - d.top);
  }
  const auto* target = reinterpret_cast<const std::uint8_t*>(presented.target.data());
  for (const RECT& marked : presented.dirty) {
    const RECT r = presented.ConvertedArea(marked, Conversion::Converter);
    footprint.Read(surfaceRow(r.top) + r.left, 1024, r.right - r.left, r.bottom - r.top);
    footprint.Write(target + (static_cast<std::size_t>(r.top) * 1024 + r.left) * 4, 1024 * 4, (r.right - r.left) * 4,
                    r.bottom - r.top);
  }
  footprint.EndStep();
}

// The footprint of a whole cycle of the scene's motion, as the timed steps of the other forms go
// through, taken by the chosen presented step. It points into the scene's memory.
MemoryFootprint NoteCycle(PresentedScene& presented) {
  presented.converter.emplace(presented.table, RowConverter::Best());
  const Presenting how{Conversion::Converter, Merge::AsDisplay, &RowConverter::Best(), Source::Surface, true};
  MemoryFootprint footprint;
  for (int k = 0; k < Scene::kCycle; ++k) {
    presented.Step(FastLoops(), how);
    NoteStep(presented, footprint);
  }
  return footprint;
}

void PresentedStepMemoryOnly(benchmark::State& state) {
  PresentedScene presented(Source::Surface);
  const MemoryFootprint footprint = NoteCycle(presented);
  std::size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    footprint.Touch(k);
    k = (k + 1) % footprint.Steps();
    benchmark::ClobberMemory();
  }
}

// The same lines as memory_only, each touched once and asked for 64 lines ahead as one
// stream across the step's rectangles and phases: what its memory would take with as many
// misses in flight as the processor keeps, where the step's loops can only ask a few rows
// ahead within each rectangle. (Every eighth step of the cycle, to keep the lists small;
// reading its list adds a little to each.)
void PresentedStepMemoryStreamed(benchmark::State& state) {
  PresentedScene presented(Source::Surface);
  const MemoryFootprint footprint = NoteCycle(presented);
  std::vector<std::vector<MemoryFootprint::Line>> steps;
  for (std::size_t k = 0; k < footprint.Steps(); k += 8) steps.push_back(footprint.Lines(k));
  std::size_t k = 0, lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    MemoryFootprint::TouchAsStream(steps[k], 64);
    lines += steps[k].size();
    k = (k + 1) % steps.size();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
}

// Only the conversion of one step's coalesced dirty rectangles, with each row converter. The
// screen rows are read before timing, as in a whole step where they were just written; the
// 32-bit target is cold or hot.
void ConvertPresented(benchmark::State& state, const RowConverter::Variant& variant, bool cold) {
  PresentedScene presented;
  presented.converter.emplace(presented.table, variant);
  for (int k = 0; k < 5; ++k) presented.Step(FastLoops(), Presenting{Conversion::None, Merge::Coalesce, nullptr});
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

// What the saver would do on each processor class this machine can run: that class's chosen
// loops, and the converter that class chooses for a window's pixels.
struct ClassForm {
  std::string name;
  StepLoops loops;
  const RowConverter::Variant* converter;
};
std::vector<ClassForm> RunnableClasses() {
  std::vector<ClassForm> out;
  for (ProcessorClass c : {ProcessorClass::Portable, ProcessorClass::Sse2, ProcessorClass::Avx2, ProcessorClass::Avx512bw}) {
    const BlitterChoice choice = ChoiceFor(c);
    const RowLoops* rows = RowLoopsNamed(choice.rowLoops);
    const SpanLoops* spans = SpanLoopsNamed(choice.spanLoops);
    const RowConverter::Variant* converter = &RowConverter::FirstRunnable(RowConverter::ChoiceFor(c).handedOn);
    if (rows && (spans || !choice.spanLoops)) out.push_back({ProcessorClassName(c), StepLoops{rows, spans}, converter});
  }
  return out;
}

void RegisterFrameSteps() {
  // The frame step alone: plain, the choice, every implementation on its own (row loops for
  // everything, or a span copy drawing with the chosen row loops erasing), and each class's choice.
  struct StepForm {
    std::string name;
    StepLoops loops;
  };
  std::vector<StepForm> steps = {{"plain", kPlainLoops}, {"fast", FastLoops()}};
  for (const RowLoops& v : AllRowLoops())
    if (std::strcmp(v.name, PlainRowLoops().name) != 0 && v.supported()) steps.push_back({v.name, StepLoops{&v, nullptr}});
  for (const SpanLoops& v : AllSpanLoops())
    if (v.supported()) steps.push_back({v.name, StepLoops{&FastRowLoops(), &v}});
  for (const ClassForm& c : RunnableClasses()) steps.push_back({"fast_" + c.name, c.loops});
  for (bool cold : {true, false})
    for (const StepForm& f : steps)
      benchmark::RegisterBenchmark(
          (std::string("BM_FrameStep/") + (cold ? "cold/" : "hot/") + "transparent_opaque_" + f.name).c_str(),
          [f, cold](benchmark::State& s) { FrameStep(s, f.loops, cold); })
          ->Unit(benchmark::kMicrosecond);
  // The same step with its presentation: WinGBitBlt of the union rectangles and their conversion to 32 bits.
  // "fast" is what the SDL display does; the others take parts of it away to show what each part is worth.
  struct Form {
    std::string name;
    StepLoops loops;
    Presenting how;
  };
  // "fast" is what the saver and the SDL display do (the surface shown directly, each blit telling
  // which bands of it changed); "fast_<converter>" is the same with another row converter;
  // "fast_untold" marks the blits whole; "fast_copying" copies the blits into the screen and
  // converts from there, as the plain form does.
  constexpr Source kDirect = Source::Surface;
  std::vector<Form> forms = {
      {"transparent_opaque_plain", kPlainLoops, {Conversion::Plain, Merge::None, nullptr}},
      {"transparent_opaque_fast", FastLoops(),
       {Conversion::Converter, Merge::AsDisplay, &RowConverter::Best(), kDirect, true}},
      {"transparent_opaque_fast_untold", FastLoops(),
       {Conversion::Converter, Merge::AsDisplay, &RowConverter::Best(), kDirect}},
      {"transparent_opaque_fast_copying", FastLoops(), {Conversion::Converter, Merge::AsDisplay, &RowConverter::Best()}},
      {"transparent_opaque_fast_overlapping", FastLoops(),
       {Conversion::Converter, Merge::None, &RowConverter::Best(), kDirect}},
      {"transparent_opaque_fast_table", FastLoops(), {Conversion::Table, Merge::Coalesce, nullptr, kDirect}},
      {"transparent_opaque_fast_pairs", FastLoops(), {Conversion::Pairs, Merge::Coalesce, nullptr, kDirect}},
      {"transparent_opaque_fast_rows_only", StepLoops{&FastRowLoops(), nullptr},
       {Conversion::Converter, Merge::AsDisplay, &RowConverter::Best(), kDirect}},
  };
  for (const RowConverter::Variant& v : RowConverter::Variants())
    if (v.supported() && &v != &RowConverter::Best())
      forms.push_back(
          {std::string("transparent_opaque_fast_") + v.name, FastLoops(), {Conversion::Converter, Merge::AsDisplay, &v, kDirect, true}});
  for (const ClassForm& c : RunnableClasses())
    forms.push_back(
        {"transparent_opaque_class_" + c.name, c.loops, {Conversion::Converter, Merge::AsDisplay, c.converter, kDirect, true}});
  for (bool cold : {true, false})
    for (const RowConverter::Variant& v : RowConverter::Variants())
      if (v.supported())
        benchmark::RegisterBenchmark((std::string("BM_ConvertPresented/") + (cold ? "cold/" : "hot/") + v.name).c_str(),
                                     [&v, cold](benchmark::State& s) { ConvertPresented(s, v, cold); })
            ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_FrameStepPresented/cold/memory_only", PresentedStepMemoryOnly)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_FrameStepPresented/cold/memory_only_streamed", PresentedStepMemoryStreamed)
      ->Unit(benchmark::kMicrosecond);
  for (bool cold : {true, false})
    for (const Form& f : forms)
      benchmark::RegisterBenchmark((std::string("BM_FrameStepPresented/") + (cold ? "cold/" : "hot/") + f.name).c_str(),
                                   [f, cold](benchmark::State& s) { PresentedFrameStep(s, f.loops, f.how, cold); })
          ->Unit(benchmark::kMicrosecond);
}

// The goals of the drawing engine, for the dispatcher's choice and for the choice of every
// processor class this machine runs: a sprite's copy against the plain loop and SDL's RLE
// colour-key blit, the full opaque copy against memcpy, the presented step cold against its
// plain form.
std::vector<SpeedGoal> SpeedGoals() {
  using Reads = SpeedGoal::Reads;
  struct Path {
    std::string label, sprite, opaque, step;
  };
  std::vector<Path> paths = {{"chosen", "fast", "fast", "transparent_opaque_fast"}};
  for (const ClassForm& c : RunnableClasses())
    paths.push_back({c.name, c.loops.spans ? c.loops.spans->name : c.loops.rows->name, c.loops.rows->name,
                     "transparent_opaque_class_" + c.name});
  // A sprite's copy of each picture against a yardstick's copy of it: at least `speedUp` times quicker.
  struct CopyGoal {
    const char* picture;
    const char* yardstick;
    double speedUp;
  };
  constexpr CopyGoal kCopyGoals[] = {{"char", "plain", 4},      {"char", "sdl_rle", 1.5},      {"char_res", "plain", 4},
                                     {"char_res", "sdl_rle", 1.5}, {"burst", "sdl_rle", 1.2},   {"burst_res", "sdl_rle", 1.2},
                                     {"banner", "sdl_rle", 1.2},   {"banner_res", "sdl_rle", 1.2}};
  std::vector<SpeedGoal> goals;
  for (const Path& p : paths) {
    for (const CopyGoal& g : kCopyGoals) {
      const std::string copy = std::string("BM_TransparentCopy/") + g.picture + "/";
      goals.push_back({p.label, std::string(g.picture) + ": " + g.yardstick + "'s time over this", copy + p.sprite,
                       copy + g.yardstick, Reads::SpeedUp, g.speedUp});
    }
    goals.push_back({p.label, "full opaque copy over memcpy", "BM_OpaqueCopy/full/" + p.opaque,
                     "BM_OpaqueCopy/full/memcpy", Reads::TimeRatio, 1.2});
    goals.push_back({p.label, "presented step, cold, over plain", "BM_FrameStepPresented/cold/" + p.step,
                     "BM_FrameStepPresented/cold/transparent_opaque_plain", Reads::TimeRatio, 0.3});
  }
  return goals;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCopies();
  RegisterFrameSteps();
  // Repeated measurements are interleaved unless the command line says otherwise, so that a
  // slow spell of the machine falls on every copy alike rather than on one.
  std::vector<char*> args(argv, argv + argc);
  const bool interleavingGiven = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
  });
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!interleavingGiven) args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  std::printf("processor class: %s; row loops: %s; span copy: %s; row converter: %s\n",
              ProcessorClassName(ThisProcessorClass()), FastRowLoops().name, FastSpanLoops() ? FastSpanLoops()->name : "none (row loops)",
              RowConverter::Best().name);
  GoalReporter reporter(benchmark::CreateDefaultDisplayReporter(), SpeedGoals());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

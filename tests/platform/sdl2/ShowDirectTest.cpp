// A WinG bitmap shown directly (WinGShowDirect): the screen reads the bitmap in place instead of
// keeping a copy. One script of blits (some telling which part of them changed), drawing by others, window changes, palette changes and
// reads runs twice, with the bitmap shown directly and without; the screen's pixels and the
// pictures converted from its dirty rectangles, as a display makes them, must agree at every
// step, and the bitmap must really have been shown directly for much of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/CoalesceRects.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/WinG.h"
#include "platform/sdl2/PaletteConversion.h"
#include "tests/platform/FakeWindowGeometry.h"
#include "tests/platform/RectTestSupport.h"

namespace {

using rect_test::Rect;

constexpr int kScreenW = 64;
constexpr int kScreenH = 48;
constexpr int kBitmapW = 40;
constexpr int kBitmapH = 30;

struct Layout {
  const char* name;
  POINT clientOrigin;
  SIZE clientSize;
  POINT bitmapAt;  // client position of the bitmap's (0, 0)
  bool topDown;
};

struct Trace {
  // One entry per present: the two pictures and whether the screen was backed then.
  std::vector<std::vector<std::uint32_t>> pictures;
  std::vector<bool> backed;
  // One entry per read of the screen's pixels.
  std::vector<std::vector<std::uint8_t>> reads;
};

Trace RunScript(const Layout& layout, bool direct, unsigned seed) {
  InstallScreen(kScreenW, kScreenH);
  FakeWindowGeometry geometry;
  const HWND window = FakeWindowGeometry::Handle(0x61);
  geometry.Add(window, layout.clientOrigin, layout.clientSize);
  geometry.generation = 1;
  SetWindowGeometry(&geometry);
  const std::vector<RECT> wholeClient = geometry.windows[window].visible;

  BITMAPINFO info{};
  WinGRecommendDIBFormat(&info);
  info.bmiHeader.biWidth = kBitmapW;
  info.bmiHeader.biHeight = layout.topDown ? -kBitmapH : kBitmapH;
  const auto& hardware = TheScreen().HardwarePalette();
  for (int i = 0; i < 256; ++i) info.bmiColors[i] = RGBQUAD{hardware[i].peBlue, hardware[i].peGreen, hardware[i].peRed, 0};
  HDC wing = WinGCreateDC();
  void* bitsOut = nullptr;
  HBITMAP bitmap = WinGCreateBitmap(wing, &info, &bitsOut);
  HGDIOBJ old = SelectObject(wing, reinterpret_cast<HGDIOBJ>(bitmap));
  auto* bits = static_cast<std::uint8_t*>(bitsOut);
  if (direct) WinGShowDirect(wing, TRUE);
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(3));
  HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));

  std::mt19937 random(seed);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto pixel = [&](int x, int y) -> std::uint8_t& {
    return bits[(layout.topDown ? y : kBitmapH - 1 - y) * kBitmapW + x];
  };
  // Changes a rectangle of the bitmap (clipped to it) and blits it, as the bitmap's owner promises.
  // With a margin, a wider rectangle is blitted and the changed one told (WinGBitBltChanged).
  const auto changeAndBlit = [&](int x, int y, int w, int h, int margin = 0) {
    const std::uint8_t value = static_cast<std::uint8_t>(below(256));
    for (int yy = std::max(y, 0); yy < std::min(y + h, kBitmapH); ++yy)
      for (int xx = std::max(x, 0); xx < std::min(x + w, kBitmapW); ++xx)
        pixel(xx, yy) = static_cast<std::uint8_t>(value + xx);
    if (margin == 0) {
      WinGBitBlt(dc, layout.bitmapAt.x + x, layout.bitmapAt.y + y, w, h, wing, x, y);
      return;
    }
    const RECT changed = Rect(x, y, x + w, y + h);
    WinGBitBltChanged(dc, layout.bitmapAt.x + x - margin, layout.bitmapAt.y + y - margin, w + 2 * margin,
                      h + 2 * margin, wing, x - margin, y - margin, &changed, 1);
  };
  const auto presentAll = [&] { WinGBitBlt(dc, layout.bitmapAt.x, layout.bitmapAt.y, kBitmapW, kBitmapH, wing, 0, 0); };

  Trace trace;
  std::vector<std::uint32_t> picture(kScreenW * kScreenH, 0);
  std::vector<std::uint32_t> scaled(4 * kScreenW * kScreenH, 0);
  std::vector<RECT> dirty;
  const auto present = [&] {
    TheScreen().TakeDirty(dirty);
    CoalesceRects(dirty);
    Palette256 palette = TheScreen().HardwarePalette();
    const PixelTable table = MakePixelTable(palette, PixelLayout{});
    const RowConverter converter(table);
    trace.backed.push_back(TheScreen().Backed());
    for (const RECT& r : dirty) {
      // As the display does for a streaming converter: widened to whole target lines, into the margins.
      const RECT wide = WidenToTargetLines(r, Rect(0, 0, kScreenW, kScreenH), 0,
                                           reinterpret_cast<std::uint8_t*>(picture.data()), kScreenW * 4);
      ConvertArea(TheScreen(), wide, converter, 0, 0, 1, reinterpret_cast<std::uint8_t*>(picture.data()),
                  kScreenW * 4, kScreenW, kScreenH);
      ConvertArea(TheScreen(), r, table, nullptr, 0, 0, 2, reinterpret_cast<std::uint8_t*>(scaled.data()),
                  2 * kScreenW * 4, 2 * kScreenW, 2 * kScreenH);
    }
    trace.pictures.push_back(picture);
    trace.pictures.push_back(scaled);
  };
  const auto read = [&] {
    const auto pixels = TheScreen().Pixels();
    trace.reads.emplace_back(pixels.begin(), pixels.end());
  };

  // Everything shown once, as a paint does.
  presentAll();
  present();
  for (int step = 0; step < 400; ++step) {
    // Each step stands for one message's handler; the message loop checks the backing before each.
    TheScreen().CheckBacking();
    // A stretch of many small changes with no reader in between: more than the screen keeps track of one by one.
    if (step >= 150 && step < 170) {
      if (step == 150) {
        geometry.windows[window].visible = wholeClient;
        ++geometry.generation;
        TheScreen().CheckBacking();
        presentAll();
        read();  // from here on each copy is noted one by one
      }
      for (int k = 0; k < 60; ++k) changeAndBlit(below(kBitmapW), below(kBitmapH), 1 + below(3), 1 + below(3));
      if (step == 169) read();
      continue;
    }
    const int what = below(100);
    if (what < 45) {
      for (int k = 0, n = 1 + below(3); k < n; ++k)
        changeAndBlit(below(kBitmapW + 8) - 4, below(kBitmapH + 8) - 4, 1 + below(20), 1 + below(16),
                      below(2) * (1 + below(6)));
    } else if (what < 52) {
      presentAll();
    } else if (what < 58) {
      // Another window's drawing over this one, or this one's own drawing on its DC.
      PatBlt(dc, below(kScreenW) - 10, below(kScreenH) - 8, 1 + below(20), 1 + below(12),
             below(4) == 0 ? BLACKNESS : PATCOPY);
    } else if (what < 64) {
      // The windows change: a cover over part of the client area (one band, or a hole), or none.
      std::vector<RECT>& visible = geometry.windows[window].visible;
      const RECT c = wholeClient.front();
      const int cover = below(3);
      if (cover == 0) {
        visible = wholeClient;
      } else if (cover == 1) {
        visible = {Rect(c.left, c.top + 6, c.right, c.bottom)};
      } else {
        visible = {Rect(c.left, c.top, c.right, c.top + 10), Rect(c.left, c.top + 10, c.left + 8, c.bottom),
                   Rect(c.left + 20, c.top + 10, c.right, c.bottom)};
      }
      ++geometry.generation;
      if (below(2) == 0) presentAll();  // the paint that usually follows
    } else if (what < 67) {
      // Another palette realised: the bitmap's colours need translating while it lasts.
      const int index = 10 + below(236);
      const PALETTEENTRY now = TheScreen().HardwarePalette()[index];
      const PALETTEENTRY other{static_cast<BYTE>(now.peRed ^ 0x55), now.peGreen, now.peBlue, 0};
      TheScreen().SetHardwareEntries(index, std::span<const PALETTEENTRY>(&other, 1));
      for (int k = 0; k < 4; ++k) changeAndBlit(below(kBitmapW), below(kBitmapH), 1 + below(12), 1 + below(12));
      TheScreen().SetHardwareEntries(index, std::span<const PALETTEENTRY>(&now, 1));
    } else if (what < 90) {
      present();
    } else {
      read();
    }
  }
  present();
  read();
  // The bitmap goes away: the screen keeps what it showed.
  SelectObject(dc, oldBrush);
  ReleaseDC(window, dc);
  SelectObject(wing, old);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(wing);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  read();
  present();
  EXPECT_FALSE(TheScreen().Backed());
  SetWindowGeometry(nullptr);
  return trace;
}

template <class T>
std::string FirstDifference(const std::vector<T>& a, const std::vector<T>& b, int width) {
  if (a.size() != b.size()) return "sizes differ";
  const auto at = std::mismatch(a.begin(), a.end(), b.begin());
  if (at.first == a.end()) return "";
  const auto i = at.first - a.begin();
  return "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) + "): " + std::to_string(*at.first) +
         " copying, " + std::to_string(*at.second) + " shown directly";
}

class ShowDirectTest : public ::testing::TestWithParam<Layout> {};

TEST_P(ShowDirectTest, ShowsWhatCopyingShowsAtEveryStep) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const Trace copied = RunScript(GetParam(), false, seed);
    const Trace shown = RunScript(GetParam(), true, seed);
    ASSERT_EQ(copied.pictures.size(), shown.pictures.size());
    for (std::size_t i = 0; i < copied.pictures.size(); ++i)
      ASSERT_EQ(FirstDifference(copied.pictures[i], shown.pictures[i], i % 2 ? 2 * kScreenW : kScreenW), "")
          << "seed " << seed << ", present " << i / 2 << (i % 2 ? " (scaled)" : "");
    ASSERT_EQ(copied.reads.size(), shown.reads.size());
    for (std::size_t i = 0; i < copied.reads.size(); ++i)
      ASSERT_EQ(FirstDifference(copied.reads[i], shown.reads[i], kScreenW), "") << "seed " << seed << ", read " << i;
    // Copying never backs the screen; showing directly did for a good part of the presents.
    EXPECT_EQ(std::count(copied.backed.begin(), copied.backed.end(), true), 0);
    const auto backed = std::count(shown.backed.begin(), shown.backed.end(), true);
    EXPECT_GT(backed, static_cast<long>(shown.backed.size() / 5)) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ShowDirectTest,
    ::testing::Values(Layout{"InsideTheClientTopDown", POINT{6, 4}, SIZE{52, 40}, POINT{5, 3}, true},
                      Layout{"InsideTheClientBottomUp", POINT{6, 4}, SIZE{52, 40}, POINT{5, 3}, false},
                      // The client area runs past the screen; the bitmap past both, and starts left of the client.
                      Layout{"PastTheScreenEdge", POINT{10, 12}, SIZE{70, 50}, POINT{-6, 20}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "res/generator/NightSky.h"

#include <array>
#include <cmath>

#include "res/generator/Random.h"

namespace resgen {
namespace {

// Three tints (cool, neutral, warm) at three brightnesses: index 1 + 3 * level + tint.
const std::array<Rgb8, 10> kTable{{
    {0, 0, 0},
    {58, 66, 92},    {66, 66, 74},    {84, 70, 58},     // faint
    {128, 146, 196}, {150, 150, 160}, {190, 160, 120},  // medium
    {214, 228, 255}, {240, 240, 236}, {255, 232, 190},  // bright
}};

std::uint8_t Entry(int level, int tint) { return static_cast<std::uint8_t>(1 + 3 * level + tint); }

class PeriodicField {
 public:
  PeriodicField() : m_pixels(kSkyPeriod * kSkyPeriod) {}
  static int Wrap(int v) { return ((v % kSkyPeriod) + kSkyPeriod) % kSkyPeriod; }
  std::uint8_t& At(int x, int y) { return m_pixels[static_cast<std::size_t>(Wrap(y) * kSkyPeriod + Wrap(x))]; }
  // True when no star lies within `gap` pixels of (x, y).
  bool Clear(int x, int y, int gap) {
    for (int dy = -gap; dy <= gap; ++dy) {
      for (int dx = -gap; dx <= gap; ++dx) {
        if (At(x + dx, y + dy)) return false;
      }
    }
    return true;
  }

 private:
  std::vector<std::uint8_t> m_pixels;
};

int PickTint(Random& rng) {
  int r = rng.Below(10);
  return r < 3 ? 0 : (r < 8 ? 1 : 2);
}

}  // namespace

NightSky PaintNightSky() {
  Random rng(0x5EEDC0FFEEull);
  PeriodicField field;

  // A faint band across the tile (along the diagonal, which wraps onto itself)
  // holds more of the small stars.
  auto bandWeight = [](int x, int y) {
    int d = PeriodicField::Wrap(x - y + 40);
    float off = static_cast<float>(std::min(d, kSkyPeriod - d));
    return 0.35f + 0.65f * std::exp(-off * off / (2 * 28.0f * 28.0f));
  };

  auto place = [&](int count, int gap, auto&& paint) {
    for (int placed = 0, tries = 0; placed < count && tries < 100000; ++tries) {
      int x = rng.Below(kSkyPeriod), y = rng.Below(kSkyPeriod);
      if (rng.Uniform() > bandWeight(x, y) || !field.Clear(x, y, gap)) continue;
      paint(x, y, PickTint(rng));
      ++placed;
    }
  };
  // Bright stars with a soft cross of medium and faint light.
  place(4, 4, [&](int x, int y, int tint) {
    field.At(x, y) = Entry(2, tint);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) field.At(x + dx, y + dy) = Entry(1, tint);
    for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) field.At(x + dx, y + dy) = Entry(0, tint);
  });
  // Medium stars with a faint cross.
  place(14, 3, [&](int x, int y, int tint) {
    field.At(x, y) = Entry(1, tint);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) field.At(x + dx, y + dy) = Entry(0, tint);
  });
  // Single points: mostly faint, some medium, a few bright.
  place(236, 1, [&](int x, int y, int tint) {
    int r = rng.Below(20);
    field.At(x, y) = Entry(r < 15 ? 0 : (r < 19 ? 1 : 2), tint);
  });

  NightSky sky;
  sky.table.assign(kTable.begin(), kTable.end());
  sky.picture = {kSkyWidth, kSkyHeight, std::vector<std::uint8_t>(kSkyWidth * kSkyHeight)};
  for (int y = 0; y < kSkyHeight; ++y) {
    for (int x = 0; x < kSkyWidth; ++x) sky.picture.pixels[static_cast<std::size_t>(y * kSkyWidth + x)] = field.At(x, y);
  }
  return sky;
}

}  // namespace resgen

// A screenshot as 8-bit RGB pixels, and the few questions the tests ask of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Area() const { return right > left && bottom > top ? (right - left) * (bottom - top) : 0; }
};

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel

  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
};

// A binary PPM (P6, maxval 255); null when the text is no such picture.
std::optional<RgbImage> ParsePpm(const std::string& data);

// Pixels of `area` that are not black.
int CountNonBlack(const RgbImage& image, const Rect& area);
// Distinct colours in `area`.
int CountColours(const RgbImage& image, const Rect& area);
// Pixels of `area` that differ between two pictures of the same size, leaving out `except`.
int CountDifferent(const RgbImage& a, const RgbImage& b, const Rect& area, const Rect& except = Rect{0, 0, 0, 0});
// Pixels of `area` that differ from the pixel `dx` to their right: where a picture tiled
// with period `dx` is broken by something drawn over it.
int CountBreaksOfPeriod(const RgbImage& image, const Rect& area, int dx);
// Bounding box of the pixels of colour `rgb` in `area`, and how many there are.
Rect BoundsOfColour(const RgbImage& image, const Rect& area, std::uint32_t rgb, int* count);
// Whether `area` shows the saver's night sky: mostly black, with stars, glimmets
// and the banner lighting a few per cent of it in many colours.
bool SceneShownIn(const RgbImage& image, const Rect& area);

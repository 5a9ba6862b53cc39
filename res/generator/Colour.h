// Colours and pictures as the generator paints them: floating-point RGB in
// 0..255 with a coverage value, so that shapes can be antialiased before
// they are quantised to a small colour table.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace resgen {

struct Colour {
  float r = 0, g = 0, b = 0;
  Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b}; }
  Colour operator-(const Colour& o) const { return {r - o.r, g - o.g, b - o.b}; }
  Colour operator*(float k) const { return {r * k, g * k, b * k}; }
  Colour operator*(const Colour& o) const { return {r * o.r / 255.0f, g * o.g / 255.0f, b * o.b / 255.0f}; }
  Colour Clamped() const {
    return {std::clamp(r, 0.0f, 255.0f), std::clamp(g, 0.0f, 255.0f), std::clamp(b, 0.0f, 255.0f)};
  }
};

inline Colour Mix(const Colour& a, const Colour& b, float t) { return a + (b - a) * t; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
  bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
};

inline Rgb8 ToRgb8(const Colour& c) {
  Colour k = c.Clamped();
  return {static_cast<std::uint8_t>(std::lround(k.r)), static_cast<std::uint8_t>(std::lround(k.g)),
          static_cast<std::uint8_t>(std::lround(k.b))};
}

// A painted picture: each pixel either transparent (the black background) or
// an opaque colour.
struct Picture {
  int width = 0, height = 0;
  std::vector<Colour> colours;
  std::vector<bool> opaque;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), colours(static_cast<std::size_t>(w * h)), opaque(static_cast<std::size_t>(w * h)) {}
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
};

// A picture after quantisation: indices into a colour table, top row first.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace resgen

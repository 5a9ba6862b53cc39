// Writing pictures as PNG files (through libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGBA pixels, top row first.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  RgbaImage() = default;
  RgbaImage(int w, int h, std::uint32_t fill = 0xFF000000u);  // fill as 0xAABBGGRR
  std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  // Copies `src` enlarged `scale` times with its top-left corner at (x, y),
  // blending by alpha; parts outside this image are left out.
  void Paste(const RgbaImage& src, int x, int y, int scale);
};

// Writes an RGBA PNG; false with a reason in *error when it cannot.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error);

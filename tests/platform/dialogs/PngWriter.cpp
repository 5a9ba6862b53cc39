/*
 * Writes an 8-bit indexed picture as a palette PNG, so that the test renders can be opened in an
 * ordinary viewer. The pixel bytes go out unchanged as palette indices, and StaticPalette gives
 * them their colours.
 */
#include "PngWriter.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The 20 static colours at their hardware indices; the other entries show as magenta
// so that a stray index stands out in a render.
std::array<png_color, 256> StaticPalette() {
  // These fill entries 0 to 9, and the second table fills 246 to 255.
  constexpr Rgb low[10] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},
                           {128, 0, 128},   {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
  constexpr Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  std::array<png_color, 256> pal{};
  // The fill comes first, so that the loop below can overwrite the 20 known entries.
  for (auto& e : pal) e = png_color{255, 0, 255};
  for (int i = 0; i < 10; ++i) {
    pal[i] = png_color{low[i].r, low[i].g, low[i].b};
    pal[246 + i] = png_color{high[i].r, high[i].g, high[i].b};
  }
  return pal;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WriteStaticColourPng(const std::filesystem::path& file, const std::uint8_t* pixels, int pitch, int width,
                          int height) {
  // Opened before the setjmp below, so the file is also closed on the failure return.
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls further down jumps back here with a nonzero value, so this branch
  // cleans up after them as well as after a failed info struct.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto palette = StaticPalette();
  png_set_PLTE(png, info, palette.data(), 256);
  png_write_info(png, info);
  // Rows start pitch bytes apart, though just width bytes of each are written. The multiplication
  // is done in ptrdiff_t so that a large picture does not overflow int.
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * pitch);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

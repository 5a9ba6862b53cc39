/*
 * Fills and composites RGBA pictures in memory and writes them out through libpng. The pixels lie
 * in one block without row padding, so WritePng can hand libpng a pointer to the start of each
 * row.
 */
#include "tools/common/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// The lowest byte of fill goes first: 0xFF000000 gives red, green and blue 0 and alpha 255.
RgbaImage::RgbaImage(int w, int h, std::uint32_t fill) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (int c = 0; c < 4; ++c) rgba[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(fill >> (8 * c));
  }
}

void RgbaImage::Paste(const RgbaImage& src, int x, int y, int scale) {
  for (int sy = 0; sy < src.height * scale; ++sy) {
    for (int sx = 0; sx < src.width * scale; ++sx) {
      const int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
      // Dividing by scale repeats source pixels: at scale 3, sx 0 to 2 all read column 0.
      const std::uint8_t* s = src.At(sx / scale, sy / scale);
      std::uint8_t* d = At(dx, dy);
      const int a = s[3];
      // Source 200 at alpha 128 over 100 gives (25600 + 12700) / 255 = 150.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
      d[3] = static_cast<std::uint8_t>(std::max<int>(d[3], a));
    }
  }
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *error = "cannot create " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  // With no error handlers given, libpng reports a failure by jumping back here, so this must come
  // before the first call that writes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.At(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Stdio may still hold the last bytes; flushing brings out a late failure, such as a full disk,
  // while it can be reported.
  if (std::fflush(file.get()) != 0) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Animated GIF files of 8-bit frames, written as they come: each frame
// after the first holds only the box that changed, with unchanged pixels
// left transparent, so that a mostly still scene stays small.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

struct GifFileType;

class GifWriter {
 public:
  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Creates the file; the animation loops for ever.
  bool Open(const std::string& path, int width, int height, std::string* error);
  // One frame of width x height palette indices, top row first, shown for delayCs hundredths of a second.
  bool AddFrame(std::span<const std::uint8_t> pixels, const std::array<PALETTEENTRY, 256>& palette, int delayCs,
                std::string* error);
  // Finishes the file; false when anything could not be written.
  bool Close(std::string* error);

 private:
  bool Fail(std::string* error, const std::string& what);

  GifFileType* m_gif = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_frames = 0;
  std::array<PALETTEENTRY, 256> m_globalPalette{};
  std::vector<std::uint8_t> m_previous;
  std::vector<std::uint8_t> m_row;
};

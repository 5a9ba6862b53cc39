/*
 * Encodes 8-bit frames into a looping GIF through giflib. Open creates the file and sizes the
 * buffers, each AddFrame writes one image, and Close ends the file; they must be called in that
 * order. The header waits for the first AddFrame, because the global colour map comes from that
 * frame's palette. AddFrame compares its pixels with m_previous to find what to write, then stores
 * them there for the next call. m_gif is null whenever no file is open.
 */
#include "tools/zumbly-render/GifWriter.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>

namespace {

// giflib copies a colour map that is passed to it, so the caller still owns its own and frees it
// through this deleter.
struct MapDeleter {
  void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// GifMakeMapObject accepts only a power of two as the count, which 256 is; it returns null when
// memory runs out.
ColorMap MakeMap(const std::array<PALETTEENTRY, 256>& palette) {
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i) {
    colors[i] = GifColorType{palette[i].peRed, palette[i].peGreen, palette[i].peBlue};
  }
  return ColorMap(GifMakeMapObject(256, colors));
}

// peFlags is left out of the comparison because it never reaches the file.
bool SamePalette(const std::array<PALETTEENTRY, 256>& a, const std::array<PALETTEENTRY, 256>& b) {
  for (int i = 0; i < 256; ++i) {
    if (a[i].peRed != b[i].peRed || a[i].peGreen != b[i].peGreen || a[i].peBlue != b[i].peBlue) return false;
  }
  return true;
}

}  // namespace

// Covers a writer that is dropped before Close, as on an early return. After Close m_gif is null,
// so the file is not closed twice.
GifWriter::~GifWriter() {
  if (m_gif) {
    int ignored = 0;
    EGifCloseFile(m_gif, &ignored);
  }
}

// Adds giflib's own reason when it has one, and returns false so that callers can return the
// result directly. error must not be null.
bool GifWriter::Fail(std::string* error, const std::string& what) {
  const int code = m_gif ? m_gif->Error : 0;
  const char* reason = code ? GifErrorString(code) : nullptr;
  *error = what + (reason ? std::string(": ") + reason : std::string());
  return false;
}

bool GifWriter::Open(const std::string& path, int width, int height, std::string* error) {
  // The format stores both sizes in 16 bits.
  if (width > 65535 || height > 65535) return Fail(error, "a GIF cannot be larger than 65535 pixels across");
  // Opened here so that the file gets the usual permissions (0666 less the umask).
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  int code = 0;
  // Once this succeeds the descriptor belongs to giflib, and EGifCloseFile closes it.
  m_gif = EGifOpenFileHandle(fd, &code);
  if (!m_gif) {
    ::close(fd);
    *error = "cannot create " + path + ": " + (GifErrorString(code) ? GifErrorString(code) : "unknown error");
    return false;
  }
  // Selects GIF89a, the version that has the extension blocks used for looping and frame timing.
  EGifSetGifVersion(m_gif, true);
  m_width = width;
  m_height = height;
  m_previous.assign(static_cast<std::size_t>(width) * height, 0);
  m_row.resize(static_cast<std::size_t>(width));
  return true;
}

bool GifWriter::AddFrame(std::span<const std::uint8_t> pixels, const std::array<PALETTEENTRY, 256>& palette,
                         int delayCs, std::string* error) {
  // Every index below relies on pixels and m_previous having the same width x height size.
  if (pixels.size() != m_previous.size()) return Fail(error, "frame size differs from the animation's");
  const bool first = m_frames == 0;
  if (first) {
    m_globalPalette = palette;
    ColorMap map = MakeMap(palette);
    if (EGifPutScreenDesc(m_gif, m_width, m_height, 8, 0, map.get()) == GIF_ERROR) {
      return Fail(error, "cannot write the GIF header");
    }
    // The sub-block's number, 1, then a 16-bit repeat count, low byte first, where 0 means without
    // end.
    static const GifByteType kLoopForever[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif, 3, kLoopForever) == GIF_ERROR || EGifPutExtensionTrailer(m_gif) == GIF_ERROR) {
      return Fail(error, "cannot write the GIF loop block");
    }
  }
  const bool newPalette = !first && !SamePalette(palette, m_globalPalette);

  // The box that changed; the first frame and a palette change repaint everything.
  int left = 0, top = 0, right = m_width, bottom = m_height;
  if (!first && !newPalette) {
    // An inside-out box: the first changed row pulls every edge in through min and max, and with
    // no changed row it stays inside out, which the test after the loop detects.
    left = m_width, top = m_height, right = 0, bottom = 0;
    for (int y = 0; y < m_height; ++y) {
      const std::uint8_t* now = pixels.data() + static_cast<std::size_t>(y) * m_width;
      const std::uint8_t* was = m_previous.data() + static_cast<std::size_t>(y) * m_width;
      // Skipping equal rows also guarantees that the two scans below meet a differing pixel, which
      // is why they need no bounds check.
      if (std::memcmp(now, was, static_cast<std::size_t>(m_width)) == 0) continue;
      top = std::min(top, y);
      bottom = y + 1;
      int x0 = 0;
      while (now[x0] == was[x0]) ++x0;
      int x1 = m_width;
      while (now[x1 - 1] == was[x1 - 1]) --x1;
      // The box is half open: if pixels 10 to 19 of a row differ, x0 is 10 and x1 is 20, so right
      // - left is the width.
      left = std::min(left, x0);
      right = std::max(right, x1);
    }
    // The frame must still be written, or its delay would be lost, and an image needs at least one
    // pixel.
    if (right <= left) left = top = 0, right = bottom = 1;  // nothing changed: one unchanged pixel
  }

  // Unchanged pixels become an index that no changed pixel uses, when there is one.
  int transparent = NO_TRANSPARENT_COLOR;
  if (!first && !newPalette) {
    std::bitset<256> used;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * m_width + x;
        // Only changed pixels are written with their own index, so only their indices are
        // unavailable for transparency.
        if (pixels[i] != m_previous[i]) used.set(pixels[i]);
      }
    }
    // If the changed pixels use all 256 indices, transparent keeps NO_TRANSPARENT_COLOR and the
    // box is written in full.
    for (int i = 255; i >= 0; --i) {
      if (!used.test(static_cast<std::size_t>(i))) {
        transparent = i;
        break;
      }
    }
  }

  GraphicsControlBlock gcb{};
  // The earlier picture must stay on screen, because the next frame supplies only its box and
  // shows the old pixels through the transparent ones.
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  // The delay field has 16 bits.
  gcb.DelayTime = std::clamp(delayCs, 0, 65535);
  gcb.TransparentColor = transparent;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&gcb, extension);
  if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) {
    return Fail(error, "cannot write a frame's timing");
  }
  // A null map makes the image use the global one.
  ColorMap local = newPalette ? MakeMap(palette) : ColorMap();
  if (EGifPutImageDesc(m_gif, left, top, right - left, bottom - top, false, local.get()) == GIF_ERROR) {
    return Fail(error, "cannot write a frame");
  }
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * m_width + x;
      // m_row is filled from its start, since EGifPutLine takes only the box's part of the row.
      m_row[static_cast<std::size_t>(x - left)] =
          transparent != NO_TRANSPARENT_COLOR && pixels[i] == m_previous[i] ? static_cast<std::uint8_t>(transparent)
                                                                           : pixels[i];
    }
    if (EGifPutLine(m_gif, m_row.data(), right - left) == GIF_ERROR) return Fail(error, "cannot write a frame");
  }
  std::copy(pixels.begin(), pixels.end(), m_previous.begin());
  ++m_frames;
  return true;
}

bool GifWriter::Close(std::string* error) {
  if (!m_gif) return true;
  int code = 0;
  const int result = EGifCloseFile(m_gif, &code);
  // Cleared whatever the result, so that neither the destructor nor a second Close uses the handle
  // again.
  m_gif = nullptr;
  if (result == GIF_ERROR) {
    *error = std::string("cannot finish the GIF: ") + (GifErrorString(code) ? GifErrorString(code) : "unknown error");
    return false;
  }
  return true;
}

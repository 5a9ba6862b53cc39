/*
 * Finds the samples of a RIFF WAVE image in memory without copying them. WaveImageAt turns a bare
 * pointer into a span by the header's length, and ParseWave walks the chunks in that span. The
 * samples in the result point into the image, which must therefore outlive it.
 */
#include "platform/Wave.h"

#include <cstring>

namespace {
// Built from single bytes, low byte first, so p needs no alignment.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::optional<std::span<const std::uint8_t>> WaveImageAt(const void* data, std::size_t available) {
  if (!data || available < 12) return std::nullopt;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return std::nullopt;
  // The stored length leaves out the first 8 bytes: 36 means an image of 44. The sum is 64-bit so
  // that a huge length cannot wrap.
  const std::uint64_t size = static_cast<std::uint64_t>(U32(p + 4)) + 8;
  if (size > available) return std::nullopt;
  return std::span<const std::uint8_t>(p, static_cast<std::size_t>(size));
}

std::optional<WaveInfo> ParseWave(std::span<const std::uint8_t> image) {
  if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
      std::memcmp(image.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  WaveInfo info;
  bool haveFormat = false;
  bool haveData = false;
  std::size_t pos = 12;
  while (pos + 8 <= image.size()) {
    const std::uint8_t* chunk = image.data() + pos;
    const std::uint64_t length = U32(chunk + 4);
    if (pos + 8 + length > image.size()) return std::nullopt;
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
      info.format = U16(body);
      info.channels = U16(body + 2);
      info.sampleRate = U32(body + 4);
      info.byteRate = U32(body + 8);
      info.bitsPerSample = U16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      info.samples = image.subspan(pos + 8, static_cast<std::size_t>(length));
      haveData = true;
    }
    // The padding byte is not part of the length: a 5-byte chunk advances by 14.
    pos += 8 + static_cast<std::size_t>(length) + (length & 1);  // chunks are word-aligned
  }
  if (!haveFormat || !haveData || info.byteRate == 0) return std::nullopt;
  return info;
}

/*
 * Lays out pictures, cursors and sounds as little-endian byte vectors. Each encoder starts from an
 * empty vector and only appends, so the order of its calls is the layout, and sizes stored in a
 * header are computed before the data they describe. The image encoders share the helpers for
 * header, colour table and row size, and write rows bottom first because the stored height is
 * positive.
 */
#include "res/generator/Encoders.h"

#include <stdexcept>

namespace resgen {

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

namespace {

// Height is stored as given. Icon and cursor pass twice the picture height, because their colour
// rows and mask rows count as one image.
void PutInfoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t sizeImage, std::uint32_t clrUsed) {
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitCount));
  Put32(out, 0);  // BI_RGB
  Put32(out, sizeImage);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, clrUsed);
  Put32(out, 0);
}

// Writes exactly the requested number of entries, each as blue, green, red and a zero byte. A
// longer table would be cut off silently, so the encoders that take a table from their caller
// check its length first.
void PutTable(Bytes& out, const std::vector<Rgb8>& table, int entries) {
  for (int i = 0; i < entries; ++i) {
    Rgb8 c = i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)] : Rgb8{};
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
}

// Rounds a row up to whole 32-bit units, as DIB rows require: 89 pixels at 8 bits are 712 bits,
// which need 23 units or 92 bytes.
int RowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// Appends 1-bit rows, bottom row first, from a top-down flag per pixel.
void PutMaskRows(Bytes& out, int size, const std::vector<bool>& bits) {
  const int rowBytes = RowBytes(size, 1);
  for (int y = size - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(rowBytes));
    for (int x = 0; x < size; ++x) {
      // The leftmost pixel takes the highest bit of its byte: x = 10 sets 0x20 in byte 1.
      if (bits[static_cast<std::size_t>(y * size + x)]) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

Bytes EncodePackedDib8(const IndexedPicture& picture, const std::vector<Rgb8>& table, int tableEntries,
                       bool storeClrUsed, bool storeSizeImage) {
  if (static_cast<int>(table.size()) > tableEntries) throw std::invalid_argument("colour table too long");
  const int rowBytes = RowBytes(picture.width, 8);
  const auto sizeImage = static_cast<std::uint32_t>(rowBytes * picture.height);
  Bytes out;
  // Readers of an 8-bit DIB take a stored colour count of 0 as 256 entries, so leaving it out
  // suits only tableEntries = 256. With a shorter table they would look for the pixels too far on.
  PutInfoHeader(out, picture.width, picture.height, 8, storeSizeImage ? sizeImage : 0,
                storeClrUsed ? static_cast<std::uint32_t>(tableEntries) : 0);
  PutTable(out, table, tableEntries);
  for (int y = picture.height - 1; y >= 0; --y) {
    const auto* row = &picture.pixels[static_cast<std::size_t>(y * picture.width)];
    out.insert(out.end(), row, row + picture.width);
    out.insert(out.end(), static_cast<std::size_t>(rowBytes - picture.width), 0);
  }
  return out;
}

Bytes EncodeIcon4(const IndexedPicture& picture, const std::vector<Rgb8>& table, const std::vector<bool>& transparent) {
  const int size = picture.width;
  if (picture.height != size || table.size() > 16) throw std::invalid_argument("icon must be square with 16 colours");
  const int rowBytes = RowBytes(size, 4);
  Bytes out;
  // For size 32 a colour row takes 16 bytes and a mask row 4, so the stored size is 640.
  PutInfoHeader(out, size, 2 * size, 4, static_cast<std::uint32_t>((rowBytes + RowBytes(size, 1)) * size), 16);
  PutTable(out, table, 16);
  for (int y = size - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(rowBytes));
    for (int x = 0; x < size; ++x) {
      auto v = picture.pixels[static_cast<std::size_t>(y * size + x)];
      // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
      // Indices must stay below 16, or they spill into the neighbour or lose their top bits.
      row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  PutMaskRows(out, size, transparent);
  return out;
}

Bytes EncodeMonoCursor(int size, int hotX, int hotY, const std::vector<bool>& black, const std::vector<bool>& transparent) {
  Bytes out;
  Put16(out, static_cast<std::uint32_t>(hotX));
  Put16(out, static_cast<std::uint32_t>(hotY));
  PutInfoHeader(out, size, 2 * size, 1, static_cast<std::uint32_t>(2 * RowBytes(size, 1) * size), 2);
  PutTable(out, {Rgb8{0, 0, 0}, Rgb8{255, 255, 255}}, 2);
  std::vector<bool> white(black.size());
  // Colour bit 1 with mask bit 1 would invert the screen, so a transparent pixel never counts as
  // white, whatever its black flag says.
  for (std::size_t i = 0; i < black.size(); ++i) white[i] = !black[i] && !transparent[i];
  PutMaskRows(out, size, white);
  PutMaskRows(out, size, transparent);
  return out;
}

Bytes EncodeWave8(const std::vector<std::uint8_t>& samples, int sampleRate) {
  Bytes out;
  out.reserve(44 + samples.size() + 1);
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto dataSize = static_cast<std::uint32_t>(samples.size());
  tag("RIFF");
  // The RIFF size leaves out the first 8 bytes but includes the pad byte, while the data size
  // below counts samples alone. Five samples give 42 here and 5 there, in a vector of 50 bytes.
  Put32(out, 36 + dataSize + (dataSize & 1));
  tag("WAVE");
  tag("fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate));  // bytes per second
  Put16(out, 1);                                        // block align
  Put16(out, 8);                                        // bits per sample
  tag("data");
  Put32(out, dataSize);
  out.insert(out.end(), samples.begin(), samples.end());
  if (dataSize & 1) out.push_back(0x80);
  return out;
}

}  // namespace resgen

// Byte layouts of the generated resources: packed DIBs (info header, no file
// header, bottom-up), the 32 x 32 icon and cursor images, RIFF WAVE sounds.
#pragma once

#include <cstdint>
#include <vector>

#include "res/generator/Colour.h"

namespace resgen {

using Bytes = std::vector<std::uint8_t>;

// An 8-bit BI_RGB packed DIB. The colour table holds tableEntries entries
// (the table padded with black); biClrUsed and biSizeImage are stored as given
// by the flags, as the program's resources carry them.
Bytes EncodePackedDib8(const IndexedPicture& picture, const std::vector<Rgb8>& table, int tableEntries,
                       bool storeClrUsed, bool storeSizeImage);

// A 16-colour icon image: info header with doubled height, colour table, 4-bit
// colour rows, then the 1-bit mask rows (1 = transparent), all bottom-up.
Bytes EncodeIcon4(const IndexedPicture& picture, const std::vector<Rgb8>& table, const std::vector<bool>& transparent);

// A monochrome cursor image: hot-spot x and y (16-bit each), then the icon
// layout at 1 bit per pixel.
Bytes EncodeMonoCursor(int size, int hotX, int hotY, const std::vector<bool>& black, const std::vector<bool>& transparent);

// A RIFF WAVE file of unsigned 8-bit mono PCM.
Bytes EncodeWave8(const std::vector<std::uint8_t>& samples, int sampleRate);

// Little-endian appenders.
void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);

}  // namespace resgen

// Packed DIBs: one block holding a BITMAPINFOHEADER, its colour table and
// the pixel rows (padded to 4 bytes, bottom-up when biHeight > 0).
//
// Every block returned here has biSize 40, biClrUsed equal to the number of
// colour-table entries and biSizeImage equal to the size of the pixel array;
// none is RLE8. Blocks come from std::malloc and are released with
// FreePackedDib; their holders never release them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/ByteStream.h"
#include "platform/Resources.h"
#include "platform/WinTypes.h"

// Largest pixel array or block accepted from a stream or a device bitmap.
inline constexpr std::uint64_t kMaxDibBytes = 64ull << 20;

// Colour-table entries: biClrUsed when set, else 2^biBitCount up to 8 bits, else 0.
DWORD DibColorCount(const BITMAPINFOHEADER* pHeader);
// Bytes per pixel row, rounded up to a multiple of 4.
std::int64_t DibRowBytes(const BITMAPINFOHEADER* pHeader);
// Picture row y counted from the top, 0 to |biHeight| - 1, whichever order the rows are stored in.
const BYTE* DibRowFromTop(const BITMAPINFOHEADER* pHeader, const BYTE* pBits, std::int64_t y);
// Offset of the pixels from the block's start: biSize + 4 * biClrUsed as stored.
std::size_t DibBitsOffset(const BITMAPINFOHEADER* pHeader);
// Size of the whole block: header, colour table and biSizeImage pixel bytes.
std::size_t DibBlockSize(const BITMAPINFOHEADER* pHeader);

inline RGBQUAD* DibColors(BITMAPINFOHEADER* pDib) {
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(pDib) + pDib->biSize);
}
inline BYTE* DibBits(BITMAPINFOHEADER* pDib) { return reinterpret_cast<BYTE*>(pDib) + DibBitsOffset(pDib); }
inline const BYTE* DibBits(const BITMAPINFOHEADER* pDib) {
  return reinterpret_cast<const BYTE*>(pDib) + DibBitsOffset(pDib);
}

void FreePackedDib(BITMAPINFOHEADER* pDib);

// Frees a block on scope exit unless released.
struct PackedDibDeleter {
  void operator()(BITMAPINFOHEADER* p) const { FreePackedDib(p); }
};
using PackedDibPtr = std::unique_ptr<BITMAPINFOHEADER, PackedDibDeleter>;

// Reads the optional file header, the info or core header and the colour
// table; leaves the stream where the pixels begin. The block holds the
// 40-byte header and DibColorCount entries. Null when the stream is short,
// any header field is out of range, or the compression is none that the
// loader decodes (uncompressed, RLE8, bit fields at 16 or 32 bits).
BITMAPINFOHEADER* ReadDibHeader(ByteStream& stream);

// Decodes an RLE8 stream into rows of DibRowBytes(pHeader) bytes. Stops at
// the end of either buffer; bytes the stream skips are left as they are (the
// loader clears them first). Returns the number of input bytes consumed.
std::size_t ExpandRle8(const BITMAPINFOHEADER* pHeader, std::span<BYTE> dst, std::span<const BYTE> src);

// A text is tried as a file first, then as a bitmap resource name; a number
// names a bitmap resource only. Null when nothing loads.
BITMAPINFOHEADER* LoadPackedDib(const ResName& name);
// The same from an open stream (the loader's body).
BITMAPINFOHEADER* LoadPackedDib(ByteStream& stream);

#include "gfx/PackedDib.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr std::size_t kFileHeaderBytes = 14;
// Larger than any published header (the V5 header has 124 bytes).
constexpr DWORD kMaxHeaderBytes = 1024;
// The smallest OS/2 2.x header holds size, width, height, planes and depth.
constexpr DWORD kMinInfoHeaderBytes = 16;

std::uint16_t Le16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsSupportedBitCount(WORD bits) {
  switch (bits) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
  }
}

bool IsUncompressed(DWORD compression) { return compression == BI_RGB || compression == BI_BITFIELDS; }

// Only what the loader decodes or passes through whole: a block of any other compression
// would claim rows that its pixel bytes do not hold.
bool IsKnownCompression(const BITMAPINFOHEADER& h) {
  switch (h.biCompression) {
    case BI_RGB: return true;
    case BI_RLE8: return h.biBitCount == 8 && h.biHeight > 0;  // defined for 8-bit bottom-up pictures only
    case BI_BITFIELDS: return h.biBitCount == 16 || h.biBitCount == 32;
    default: return false;
  }
}

// Every field the loader and the blitters use, checked before anything is sized from it.
bool HeaderIsSane(const BITMAPINFOHEADER& h) {
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN) return false;
  if (!IsSupportedBitCount(h.biBitCount)) return false;
  if (h.biBitCount <= 8 ? h.biClrUsed > (1u << h.biBitCount) : h.biClrUsed > 256) return false;
  if (!IsKnownCompression(h)) return false;
  const auto rows = static_cast<std::uint64_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight);
  const auto pixelBytes = static_cast<std::uint64_t>(DibRowBytes(&h)) * rows;
  if (pixelBytes > kMaxDibBytes) return false;
  // An uncompressed array's size follows from its rows; a compressed one's is read as given.
  if (!IsUncompressed(h.biCompression) && h.biSizeImage > kMaxDibBytes) return false;
  return true;
}

std::uint64_t PixelArrayBytes(const BITMAPINFOHEADER& h) {
  const std::int64_t rows = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
  return static_cast<std::uint64_t>(DibRowBytes(&h)) * static_cast<std::uint64_t>(rows);
}

BITMAPINFOHEADER* AllocateZeroed(std::size_t bytes) {
  return static_cast<BITMAPINFOHEADER*>(std::calloc(1, bytes));
}

}  // namespace

DWORD DibColorCount(const BITMAPINFOHEADER* pHeader) {
  if (pHeader->biClrUsed != 0) return pHeader->biClrUsed;
  if (pHeader->biBitCount <= 8) return 1u << pHeader->biBitCount;
  return 0;
}

std::int64_t DibRowBytes(const BITMAPINFOHEADER* pHeader) {
  const std::int64_t bits = static_cast<std::int64_t>(pHeader->biWidth) * pHeader->biBitCount;
  return ((bits + 31) / 32) * 4;
}

const BYTE* DibRowFromTop(const BITMAPINFOHEADER* pHeader, const BYTE* pBits, std::int64_t y) {
  const std::int64_t height = std::llabs(static_cast<long long>(pHeader->biHeight));
  return pBits + (pHeader->biHeight < 0 ? y : height - 1 - y) * DibRowBytes(pHeader);
}

std::size_t DibBitsOffset(const BITMAPINFOHEADER* pHeader) {
  return pHeader->biSize + 4 * static_cast<std::size_t>(pHeader->biClrUsed);
}

std::size_t DibBlockSize(const BITMAPINFOHEADER* pHeader) { return DibBitsOffset(pHeader) + pHeader->biSizeImage; }

void FreePackedDib(BITMAPINFOHEADER* pDib) { std::free(pDib); }

BITMAPINFOHEADER* ReadDibHeader(ByteStream& stream) {
  const std::int64_t p0 = stream.Tell();
  BYTE probe[kFileHeaderBytes];
  if (stream.Read(probe, sizeof probe) < sizeof probe) return nullptr;
  std::uint32_t offBits = 0;
  if (Le16(probe) == kBitmapFileType) {
    offBits = Le32(probe + 10);
  } else if (!stream.Seek(p0, ByteStream::Origin::Begin)) {
    return nullptr;
  }

  const std::int64_t headerStart = stream.Tell();
  BYTE raw[kInfoHeaderBytes];
  if (stream.Read(raw, sizeof raw) < sizeof raw) return nullptr;

  BITMAPINFOHEADER h{};
  const DWORD sourceSize = Le32(raw);
  const bool core = (sourceSize & 0xFFFF) == 12;
  if (core) {
    h.biWidth = static_cast<std::int16_t>(Le16(raw + 4));
    h.biHeight = static_cast<std::int16_t>(Le16(raw + 6));
    h.biPlanes = Le16(raw + 8);
    h.biBitCount = Le16(raw + 10);
  } else {
    if (sourceSize < kMinInfoHeaderBytes || sourceSize > kMaxHeaderBytes) return nullptr;
    // A short OS/2 2.x header leaves the fields it does not hold at 0.
    std::memset(raw + std::min<std::size_t>(sourceSize, kInfoHeaderBytes), 0,
                kInfoHeaderBytes - std::min<std::size_t>(sourceSize, kInfoHeaderBytes));
    std::memcpy(&h, raw, sizeof h);  // little-endian layout, as on disk
  }
  h.biSize = kInfoHeaderBytes;
  if (!HeaderIsSane(h)) return nullptr;

  // The colour table follows the header as the source stored it.
  const std::int64_t tableStart = headerStart + (core ? 12 : static_cast<std::int64_t>(sourceSize));
  if (tableStart != stream.Tell() && !stream.Seek(tableStart, ByteStream::Origin::Begin)) return nullptr;

  const DWORD count = DibColorCount(&h);
  if (h.biSizeImage == 0 || IsUncompressed(h.biCompression)) {
    // An uncompressed array is exactly its rows, whatever the source claimed.
    h.biSizeImage = static_cast<DWORD>(PixelArrayBytes(h));
  }
  h.biClrUsed = count;

  BITMAPINFOHEADER* block = AllocateZeroed(kInfoHeaderBytes + 4 * static_cast<std::size_t>(count));
  if (!block) return nullptr;
  std::memcpy(block, &h, sizeof h);
  auto* table = reinterpret_cast<BYTE*>(block) + kInfoHeaderBytes;
  if (count > 0) {
    const std::size_t entryBytes = core ? 3 : 4;
    const std::size_t tableBytes = entryBytes * count;
    if (stream.Read(table, tableBytes) < tableBytes) {
      FreePackedDib(block);
      return nullptr;
    }
    if (core) {
      // Widen the triples from the last down, so that none is overwritten before it is read.
      for (std::size_t i = count; i-- > 0;) {
        const BYTE b = table[3 * i], g = table[3 * i + 1], r = table[3 * i + 2];
        table[4 * i] = b;
        table[4 * i + 1] = g;
        table[4 * i + 2] = r;
        table[4 * i + 3] = 0;
      }
    }
  }
  if (offBits != 0 && !stream.Seek(p0 + offBits, ByteStream::Origin::Begin)) {
    FreePackedDib(block);
    return nullptr;
  }
  return block;
}

std::size_t ExpandRle8(const BITMAPINFOHEADER* pHeader, std::span<BYTE> dst, std::span<const BYTE> src) {
  if (pHeader->biWidth <= 0) return 0;
  const std::uint64_t rowLen = (static_cast<std::uint64_t>(pHeader->biWidth) + 3) & ~std::uint64_t{3};
  const std::uint64_t outEnd = dst.size();
  std::size_t in = 0;
  std::uint64_t out = 0;     // may pass the end through deltas; every write is checked
  std::uint64_t column = 0;  // bytes advanced since the start of the current row
  while (in + 2 <= src.size()) {
    const BYTE a = src[in];
    const BYTE b = src[in + 1];
    in += 2;
    if (a > 0) {
      if (out + a > outEnd) break;
      std::memset(dst.data() + out, b, a);
      out += a;
      column += a;
    } else if (b == 0) {
      out = out - column + rowLen;
      column = 0;
    } else if (b == 1) {
      break;
    } else if (b == 2) {
      if (in + 2 > src.size()) break;
      const BYTE dx = src[in];
      const BYTE dy = src[in + 1];
      in += 2;
      out += static_cast<std::uint64_t>(dy) * rowLen + dx;
      column += dx;
    } else {
      if (in + b > src.size() || out + b > outEnd) break;
      std::memcpy(dst.data() + out, src.data() + in, b);
      in += b;
      out += b;
      column += b;
      if (b & 1) in = std::min(in + 1, src.size());
    }
  }
  return in;
}

BITMAPINFOHEADER* LoadPackedDib(ByteStream& stream) {
  PackedDibPtr header(ReadDibHeader(stream));
  if (!header) return nullptr;
  const std::size_t bitsOffset = DibBitsOffset(header.get());
  const DWORD sizeImage = header->biSizeImage;

  if (header->biCompression == BI_RLE8) {
    // The encoded stream may end early: it is decoded as far as it goes. The buffer is
    // as large as the header says, so running out of memory must give null, not throw.
    const std::unique_ptr<BYTE, decltype(&std::free)> encoded(static_cast<BYTE*>(std::malloc(sizeImage)), &std::free);
    if (!encoded) return nullptr;
    const std::size_t got = stream.Read(encoded.get(), sizeImage);
    if (got == 0) return nullptr;
    const auto outBytes = static_cast<std::size_t>(PixelArrayBytes(*header));
    BITMAPINFOHEADER* expanded = AllocateZeroed(bitsOffset + outBytes);
    if (!expanded) return nullptr;
    std::memcpy(expanded, header.get(), bitsOffset);
    ExpandRle8(expanded, {reinterpret_cast<BYTE*>(expanded) + bitsOffset, outBytes}, {encoded.get(), got});
    expanded->biCompression = BI_RGB;
    expanded->biSizeImage = static_cast<DWORD>(outBytes);
    return expanded;
  }

  void* grown = std::realloc(header.get(), bitsOffset + sizeImage);
  if (!grown) return nullptr;
  header.release();
  header.reset(static_cast<BITMAPINFOHEADER*>(grown));
  auto* bits = reinterpret_cast<BYTE*>(header.get()) + bitsOffset;
  if (stream.Read(bits, sizeImage) < sizeImage) return nullptr;
  return header.release();
}

BITMAPINFOHEADER* LoadPackedDib(const ResName& name) {
  std::unique_ptr<ByteStream> stream;
  if (!name.IsId()) stream = FileStream::Open(name.Text());
  if (!stream) {
    if (HRSRC resource = FindResource(nullptr, name, RT_BITMAP)) stream = AccessResource(nullptr, resource);
  }
  if (!stream) return nullptr;
  return LoadPackedDib(*stream);
}

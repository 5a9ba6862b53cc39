/*
 * Turns a device bitmap into a packed DIB by calling GetDIBits twice: first without a pixel
 * buffer, to have the header filled in, then into a block grown to hold the pixels. One memory
 * context with the palette selected serves both calls. CompleteHeader runs after each call,
 * because the call may rewrite the header fields.
 */
#include "gfx/DibCapture.h"

#include <cstdlib>
#include <cstring>

#include "gfx/PackedDib.h"
#include "platform/Gdi.h"

namespace {

constexpr std::size_t kInfoBytes = sizeof(BITMAPINFO);  // header and 256 colour-table entries

// Colour count and pixel-array size as the block keeps them.
void CompleteHeader(BITMAPINFOHEADER& h) {
  h.biClrUsed = DibColorCount(&h);
  if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(DibRowBytes(&h) * h.biHeight);
}

// Undoes the memory context's palette selection on every path.
class MemoryDcWithPalette {
 public:
  explicit MemoryDcWithPalette(HPALETTE palette) : m_dc(CreateCompatibleDC(nullptr)) {
    if (m_dc) {
      m_old = SelectPalette(m_dc, palette, FALSE);
      RealizePalette(m_dc);
    }
  }
  // A palette must not stay selected in a context that is deleted, so the old one goes back first.
  ~MemoryDcWithPalette() {
    if (!m_dc) return;
    SelectPalette(m_dc, m_old, FALSE);
    DeleteDC(m_dc);
  }
  MemoryDcWithPalette(const MemoryDcWithPalette&) = delete;
  MemoryDcWithPalette& operator=(const MemoryDcWithPalette&) = delete;
  HDC get() const { return m_dc; }

 private:
  HDC m_dc;
  HPALETTE m_old = nullptr;
};

}  // namespace

BITMAPINFOHEADER* CaptureBitmapAsDib(HBITMAP hBitmap, DWORD dwCompression, WORD nBitCount, HPALETTE hPalette,
                                     UINT nUsage) {
  if (!hBitmap) return nullptr;
  if (!hPalette) hPalette = reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  BITMAP bm{};
  if (GetObject(reinterpret_cast<HGDIOBJ>(hBitmap), sizeof bm, &bm) == 0) return nullptr;
  // Planes times bits per plane gives the depth: 1 plane of 32 bits gives 32.
  if (nBitCount == 0) nBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
  if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || nBitCount == 0 || nBitCount > 32) return nullptr;

  PackedDibPtr block(static_cast<BITMAPINFOHEADER*>(std::calloc(1, kInfoBytes)));
  if (!block) return nullptr;
  BITMAPINFOHEADER& h = *block;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = nBitCount;
  h.biCompression = dwCompression;
  // Up to 8 bits the table is full size, so 4 bits give 16 entries and 8 bits give 256; deeper
  // pixels have none.
  h.biClrUsed = nBitCount <= 8 ? 1u << nBitCount : 0;
  // Multiplied in 64 bits, so that a huge bitmap cannot wrap round to a size that passes the
  // limit.
  if (static_cast<std::uint64_t>(DibRowBytes(&h)) * static_cast<std::uint64_t>(h.biHeight) > kMaxDibBytes)
    return nullptr;
  if (dwCompression == BI_BITFIELDS) {
    DWORD masks[3] = {0xFF, 0xFF00, 0xFF0000};
    if (nBitCount == 16) {
      masks[0] = 0xF800;
      masks[1] = 0x07E0;
      masks[2] = 0x001F;
    }
    if (nBitCount == 16 || nBitCount == 24 || nBitCount == 32) std::memcpy(DibColors(block.get()), masks, sizeof masks);
  }

  MemoryDcWithPalette dc(hPalette);
  if (!dc.get()) return nullptr;
  const auto lines = static_cast<UINT>(h.biHeight);
  GetDIBits(dc.get(), hBitmap, 0, lines, nullptr, reinterpret_cast<BITMAPINFO*>(block.get()), nUsage);
  CompleteHeader(*block);
  // The first call may not grow the table past the 256 entries the block holds.
  if (block->biClrUsed > 256 || block->biSizeImage > kMaxDibBytes ||
      block->biSizeImage < static_cast<std::uint64_t>(DibRowBytes(block.get())) * lines)
    return nullptr;

  // The block must grow only after CompleteHeader, since its size comes from the header. If
  // realloc fails, the old block is still valid and still owned by block.
  void* grown = std::realloc(block.get(), DibBlockSize(block.get()));
  if (!grown) return nullptr;
  // realloc has already disposed of the old block, so ownership is dropped before the new pointer
  // is taken; reset alone would free the old one a second time.
  block.release();
  block.reset(static_cast<BITMAPINFOHEADER*>(grown));
  const int delivered = GetDIBits(dc.get(), hBitmap, 0, lines, DibBits(block.get()),
                                  reinterpret_cast<BITMAPINFO*>(block.get()), nUsage);
  CompleteHeader(*block);
  if (delivered <= 0) return nullptr;
  // The caller takes over the block, which comes from the malloc family and can therefore be
  // resized with realloc.
  return block.release();
}

/*
 * Reduces each cursor to one question, whether a pointer shows at all. LoadCursor scans a
 * resource's masks once and stores the answer under its handle; SetCursor looks that answer up
 * through CursorHasPixels and tells the backend when it differs from the last one. All of them
 * share the single state object behind State().
 */
#include "platform/Cursor.h"

#include <cstring>
#include <map>

#include "platform/Backend.h"

namespace {

struct CursorState {
  HCURSOR current = nullptr;
  bool known = false;      // whether the backend has been told anything yet
  bool visible = true;
  std::map<HRSRC, bool> resourceCursors;  // handle -> has visible pixels
};

CursorState& State() {
  static CursorState state;
  return state;
}

constexpr std::uintptr_t kStockBase = 0x10000;

// A cursor resource: hot spot (two words), then a monochrome DIB twice the
// cursor's height: the XOR mask rows, then the AND mask rows. A pixel shows
// unless its AND bit is 1 and its XOR bit 0.
bool ResourceHasPixels(std::span<const std::uint8_t> data) {
  // Data that cannot be read as a monochrome mask pair counts as visible, so an odd resource does
  // not hide the pointer.
  if (data.size() < 4 + sizeof(BITMAPINFOHEADER)) return true;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data.data() + 4, sizeof h);
  if (h.biSize < sizeof h || h.biBitCount != 1 || h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 256 ||
      h.biHeight > 512) {
    return true;
  }
  const std::size_t colors = h.biClrUsed ? h.biClrUsed : 2;
  // DIB rows are padded to four bytes: a width of 32 gives 4 bytes a row, 33 gives 8.
  const std::size_t stride = ((static_cast<std::size_t>(h.biWidth) + 31) / 32) * 4;
  // The header's height counts both masks, so 64 means 32 rows of each.
  const std::size_t rows = static_cast<std::size_t>(h.biHeight) / 2;
  const std::size_t bits = 4 + h.biSize + colors * 4;
  if (data.size() < bits + 2 * rows * stride) return true;
  const std::uint8_t* xorMask = data.data() + bits;
  const std::uint8_t* andMask = xorMask + rows * stride;
  for (std::size_t y = 0; y < rows; ++y) {
    for (int x = 0; x < h.biWidth; ++x) {
      const std::size_t byte = y * stride + static_cast<std::size_t>(x) / 8;
      // The leftmost pixel is the byte's highest bit: x = 10 is bit 0x20 of byte 1.
      const int bit = 0x80 >> (x % 8);
      if ((xorMask[byte] & bit) || !(andMask[byte] & bit)) return true;
    }
  }
  return false;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, const ResName& name) {
  if (!instance && name.IsId() && name.Id() >= IDC_ARROW && name.Id() <= IDC_CROSS + 100) {
    return reinterpret_cast<HCURSOR>(kStockBase + static_cast<std::uintptr_t>(name.Id()));
  }
  const HRSRC res = FindResource(instance, name, RT_CURSOR);
  if (!res) return nullptr;
  State().resourceCursors[res] = ResourceHasPixels(ResourceBytes(res));
  return reinterpret_cast<HCURSOR>(res);
}

bool CursorHasPixels(HCURSOR cursor) {
  if (!cursor) return false;
  const auto& known = State().resourceCursors;
  auto it = known.find(reinterpret_cast<HRSRC>(cursor));
  // Stock handles are never entered in the map, so they land here as visible.
  return it == known.end() ? true : it->second;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = State();
  const HCURSOR old = s.current;
  s.current = cursor;
  const bool visible = CursorHasPixels(cursor);
  if (HasBackend() && (!s.known || visible != s.visible)) TheBackend().SetCursorVisible(visible);
  s.known = true;
  s.visible = visible;
  return old;
}

HCURSOR GetCursor() { return State().current; }

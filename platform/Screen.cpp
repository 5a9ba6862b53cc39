/*
 * Holds an 8-bit picture and its palette, and collects reported changes as dirty rectangles for a
 * display to fetch with TakeDirty and read through ShownParts. While a bitmap backs an area,
 * copies from it only join a pending list, and Settle carries them into m_pixels when somebody
 * needs the pixels there. EndBacking settles before it drops the bitmap's pointer, so the bitmap
 * must still be readable at that moment, even when stillValid has just answered false. A palette
 * change sets a flag instead of adding a rectangle, and the flag makes the next TakeDirty hand out
 * the whole screen.
 */
#include "platform/Screen.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Gdi.h"
#include "platform/WinUser.h"

namespace {
std::uint64_t g_lastPaletteSerial = 0;
}  // namespace

PaletteScreen::PaletteScreen(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, 0) {
  // The display starts with its static colours in place; the free entries are black until a palette is realised.
  SetHardwareEntries(0, std::span<const PALETTEENTRY>(kStaticColors, 10));
  SetHardwareEntries(246, std::span<const PALETTEENTRY>(kStaticColors + 10, 10));
  // Drawn here as well, because SetHardwareEntries takes a serial only when an entry really
  // differs from what is stored.
  m_paletteSerial = ++g_lastPaletteSerial;
}

void PaletteScreen::SetHardwareEntries(int first, std::span<const PALETTEENTRY> entries) {
  bool changed = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int index = first + static_cast<int>(i);
    // Entries outside the palette are dropped singly and the rest still land: ten entries from 250
    // fill 250 to 255 and lose the last four.
    if (index < 0 || index > 255) continue;
    // The flags byte is stored as 0, so a difference in flags alone does not repaint the screen.
    const PALETTEENTRY e{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 0};
    if (!(m_palette[index] == e)) {
      m_palette[index] = e;
      changed = true;
    }
  }
  if (changed) {
    m_paletteChanged = true;
    ++m_generation;
    m_paletteSerial = ++g_lastPaletteSerial;
  }
}

void PaletteScreen::MarkDirty(const RECT& r) {
  RECT c{std::max<std::int16_t>(r.left, 0), std::max<std::int16_t>(r.top, 0),
         static_cast<std::int16_t>(std::min<int>(r.right, m_width)),
         static_cast<std::int16_t>(std::min<int>(r.bottom, m_height))};
  // A rectangle that is empty after clipping leaves the generation alone too, so observers see no
  // change.
  if (c.right <= c.left || c.bottom <= c.top) return;
  m_dirty.push_back(c);
  ++m_generation;
}

void PaletteScreen::MarkAllDirty() {
  // Shares the palette's flag, so PaletteChanged() answers true afterwards; PaletteSerial() keeps
  // its value when no entry changed.
  m_paletteChanged = true;
  ++m_generation;
}

void PaletteScreen::TakeDirty(std::vector<RECT>& out) {
  CheckBacking();
  out.clear();
  if (m_paletteChanged) {
    out.push_back(MakeRect(0, 0, m_width, m_height));
    m_dirty.clear();
    m_paletteChanged = false;
  } else {
    // Copied out, so that the list keeps its room and marking in the next frame allocates nothing.
    out.assign(m_dirty.begin(), m_dirty.end());
    m_dirty.clear();
  }
}

void PaletteScreen::BeginBacking(const std::uint8_t* row0, std::ptrdiff_t pitch, const RECT& area, int sourceX,
                                 int sourceY, std::function<bool()> stillValid) {
  // Must come first: the earlier backing's pending copies are read with the row0, pitch and
  // placement overwritten below.
  EndBacking();
  const RECT clipped =
      IntersectRects(area, MakeRect(0, 0, m_width, m_height));
  if (IsRectEmpty(clipped)) return;
  m_backing.row0 = row0;
  m_backing.pitch = pitch;
  m_backing.area = clipped;
  // Clipping moves the corner, so the source moves with it: left -10 with sourceX 0 becomes left 0
  // with sourceX 10.
  m_backing.sourceX = sourceX + (clipped.left - area.left);
  m_backing.sourceY = sourceY + (clipped.top - area.top);
  m_backing.stillValid = std::move(stillValid);
  // Room for a frame's copies now, so that noting them allocates nothing later.
  m_backing.pending.reserve(kMaxPending);
  m_backing.pending.clear();
  // m_pixels holds none of the bitmap yet, so the whole area is owed; until a Settle clears this,
  // NotePending has nothing to add.
  m_backing.wholeAreaPending = true;
  m_backing.active = true;
  MarkDirty(clipped);
}

bool PaletteScreen::BackedBy(const std::uint8_t* row0, const RECT& area, int sourceX, int sourceY) {
  CheckBacking();
  if (!m_backing.active || m_backing.row0 != row0) return false;
  // Clipped and shifted as in BeginBacking, so an area reaching past the screen's edge still
  // matches its stored placement.
  const RECT clipped =
      IntersectRects(area, MakeRect(0, 0, m_width, m_height));
  return clipped == m_backing.area && sourceX + (clipped.left - area.left) == m_backing.sourceX &&
         sourceY + (clipped.top - area.top) == m_backing.sourceY;
}

void PaletteScreen::NoteBackedCopy(const RECT& r) {
  const RECT c = IntersectRects(r, m_backing.area);
  // EndBacking leaves the area in place, so an overlap alone does not prove that a backing exists.
  if (!m_backing.active || IsRectEmpty(c)) return;
  NotePending(c);
  MarkDirty(c);
}

void PaletteScreen::NoteBackedCopy(const RECT& r, std::span<const RECT> changed, long long dx, long long dy) {
  const RECT c = IntersectRects(r, m_backing.area);
  if (!m_backing.active || IsRectEmpty(c)) return;
  NotePending(c);
  // Moved edges can leave RECT's 16-bit range, so they are limited first: 32760 moved by 20 gives
  // 32767 rather than wrapping to a negative edge.
  const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -32768, 32767)); };
  for (const RECT& part : changed) {
    const RECT moved = MakeRect(clamp(part.left + dx), clamp(part.top + dy), clamp(part.right + dx), clamp(part.bottom + dy));
    if (const RECT m = IntersectRects(moved, c); !IsRectEmpty(m)) MarkDirty(m);
  }
}

void PaletteScreen::NotePending(const RECT& c) {
  if (!m_backing.wholeAreaPending) {
    if (m_backing.pending.size() < kMaxPending) {
      m_backing.pending.push_back(c);
    } else {
      // The 1025th note trades the list for the whole area. That copies more but gives the same
      // picture, as the area shows the bitmap anyway.
      m_backing.wholeAreaPending = true;
      m_backing.pending.clear();
    }
  }
}

// r must lie inside the backed area, as nothing is clipped here. With area.top 100 and sourceY 5,
// screen row 110 is read from bitmap row 15; a negative pitch walks the same rows backwards in
// memory.
void PaletteScreen::CopyFromBacking(const RECT& r) const {
  const std::size_t n = static_cast<std::size_t>(r.right - r.left);
  const std::uint8_t* src = m_backing.row0 + (r.top - m_backing.area.top + m_backing.sourceY) * m_backing.pitch +
                            (r.left - m_backing.area.left + m_backing.sourceX);
  std::uint8_t* dst = m_pixels.data() + static_cast<std::size_t>(r.top) * m_width + r.left;
  for (int y = r.top; y < r.bottom; ++y, src += m_backing.pitch, dst += m_width) std::memcpy(dst, src, n);
}

// Leaves the backing active, so later copies start a new list. The noted rectangles may overlap in
// any order, since all of them read the bitmap as it is now.
void PaletteScreen::Settle() const {
  if (!m_backing.active) return;
  if (m_backing.wholeAreaPending) {
    CopyFromBacking(m_backing.area);
  } else {
    for (const RECT& r : m_backing.pending) CopyFromBacking(r);
  }
  m_backing.pending.clear();
  m_backing.wholeAreaPending = false;
}

void PaletteScreen::EndBacking() const {
  Settle();
  m_backing.active = false;
  m_backing.row0 = nullptr;
  m_backing.stillValid = nullptr;
}

void PaletteScreen::CheckBacking() const {
  // A backing without a stillValid function counts as holding until something else ends it.
  if (m_backing.active && m_backing.stillValid && !m_backing.stillValid()) EndBacking();
}

void PaletteScreen::EndBackingBy(const std::uint8_t* row0) {
  if (m_backing.active && m_backing.row0 == row0) EndBacking();
}

int PaletteScreen::ShownParts(const RECT& area, Part (&out)[5]) const {
  const RECT screen{0, 0, static_cast<std::int16_t>(m_width), static_cast<std::int16_t>(m_height)};
  const RECT a = IntersectRects(area, screen);
  if (IsRectEmpty(a)) return 0;
  const auto fromScreen = [&](const RECT& r) {
    return Part{r, m_pixels.data() + static_cast<std::size_t>(r.top) * m_width + r.left, m_width};
  };
  if (!m_backing.active) {
    out[0] = fromScreen(a);
    return 1;
  }
  const RECT& b = m_backing.area;
  const RECT inside = IntersectRects(a, b);
  if (IsRectEmpty(inside)) {
    out[0] = fromScreen(a);
    return 1;
  }
  // Asking for (0,0)-(100,100) around a backed (20,30)-(60,70) gives the inside, bands over rows
  // 0-30 and 70-100, and side strips over rows 30-70 only, so no pixel comes twice.
  int n = 0;
  out[n++] = Part{inside,
                  m_backing.row0 + (inside.top - b.top + m_backing.sourceY) * m_backing.pitch +
                      (inside.left - b.left + m_backing.sourceX),
                  m_backing.pitch};
  // What lies outside the backed area: full-width bands above and below, then the sides.
  if (a.top < inside.top) out[n++] = fromScreen(RECT{a.left, a.top, a.right, inside.top});
  if (inside.bottom < a.bottom) out[n++] = fromScreen(RECT{a.left, inside.bottom, a.right, a.bottom});
  if (a.left < inside.left) out[n++] = fromScreen(RECT{a.left, inside.top, inside.left, inside.bottom});
  if (inside.right < a.right) out[n++] = fromScreen(RECT{inside.right, inside.top, a.right, inside.bottom});
  return n;
}

namespace {
std::unique_ptr<PaletteScreen>& ScreenSlot() {
  static std::unique_ptr<PaletteScreen> screen;
  return screen;
}
}  // namespace

PaletteScreen& TheScreen() {
  auto& slot = ScreenSlot();
  if (!slot) slot = std::make_unique<PaletteScreen>(1024, 768);
  return *slot;
}

// Destroys the earlier screen, so references obtained from TheScreen() before this call must not
// be used again.
void InstallScreen(int width, int height) { ScreenSlot() = std::make_unique<PaletteScreen>(width, height); }

bool HasScreen() { return ScreenSlot() != nullptr; }

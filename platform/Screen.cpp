#include "platform/Screen.h"

#include <algorithm>
#include <memory>

#include "platform/Gdi.h"

namespace {
std::uint64_t g_lastPaletteSerial = 0;
}  // namespace

PaletteScreen::PaletteScreen(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, 0) {
  // The display starts with its static colours in place; the free entries are black until a palette is realised.
  SetHardwareEntries(0, std::span<const PALETTEENTRY>(kStaticColors, 10));
  SetHardwareEntries(246, std::span<const PALETTEENTRY>(kStaticColors + 10, 10));
  m_paletteSerial = ++g_lastPaletteSerial;
}

void PaletteScreen::SetHardwareEntries(int first, std::span<const PALETTEENTRY> entries) {
  bool changed = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int index = first + static_cast<int>(i);
    if (index < 0 || index > 255) continue;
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
  if (c.right <= c.left || c.bottom <= c.top) return;
  m_dirty.push_back(c);
  ++m_generation;
}

void PaletteScreen::MarkAllDirty() {
  m_paletteChanged = true;
  ++m_generation;
}

void PaletteScreen::TakeDirty(std::vector<RECT>& out) {
  out.clear();
  if (m_paletteChanged) {
    out.push_back(RECT{0, 0, static_cast<std::int16_t>(m_width), static_cast<std::int16_t>(m_height)});
    m_dirty.clear();
    m_paletteChanged = false;
  } else {
    // Copied out, so that the list keeps its room and marking in the next frame allocates nothing.
    out.assign(m_dirty.begin(), m_dirty.end());
    m_dirty.clear();
  }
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

void InstallScreen(int width, int height) { ScreenSlot() = std::make_unique<PaletteScreen>(width, height); }

bool HasScreen() { return ScreenSlot() != nullptr; }

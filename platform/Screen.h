// The display the program draws on: one 8-bit picture of the whole screen
// and the 256-entry hardware palette it is seen through. Every write marks
// a dirty rectangle; a backend takes the dirty rectangles after each batch
// of messages, converts just those through the palette and shows them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/WinTypes.h"

class PaletteScreen {
 public:
  PaletteScreen(int width, int height);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Row stride in bytes; rows run top-down.
  int Pitch() const { return m_width; }
  std::uint8_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
  const std::uint8_t* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
  std::uint8_t At(int x, int y) const { return Row(y)[x]; }
  std::span<const std::uint8_t> Pixels() const { return m_pixels; }

  const std::array<PALETTEENTRY, 256>& HardwarePalette() const { return m_palette; }
  // Replaces hardware entries [first, first + entries.size()); marks the whole screen dirty when anything changed.
  void SetHardwareEntries(int first, std::span<const PALETTEENTRY> entries);

  // Records that the pixels inside r (clipped to the screen) changed.
  void MarkDirty(const RECT& r);
  void MarkAllDirty();
  bool PaletteChanged() const { return m_paletteChanged; }
  // Changes whenever the hardware palette does; no two screens of the process share a value.
  std::uint64_t PaletteSerial() const { return m_paletteSerial; }
  // Hands the dirty rectangles to the caller in `out` (whatever it held is dropped) and forgets
  // them. The screen and the caller trade buffers, so a caller that keeps `out` from one present
  // to the next allocates nothing once both buffers have grown to a frame's worth.
  void TakeDirty(std::vector<RECT>& out);
  bool HasDirty() const { return !m_dirty.empty() || m_paletteChanged; }

  // Counts every change, so that observers can tell whether anything was drawn.
  std::uint64_t Generation() const { return m_generation; }

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_pixels;
  std::array<PALETTEENTRY, 256> m_palette{};
  std::vector<RECT> m_dirty;
  bool m_paletteChanged = true;
  std::uint64_t m_generation = 0;
  std::uint64_t m_paletteSerial = 0;
};

// The screen of the running backend. Set up by the backend before any window exists.
PaletteScreen& TheScreen();
void InstallScreen(int width, int height);
bool HasScreen();

// The display the program draws on: one 8-bit picture of the whole screen
// and the 256-entry hardware palette it is seen through. Every write marks
// a dirty rectangle; a backend takes the dirty rectangles after each batch
// of messages, converts just those through the palette and shows them.
//
// One area of the screen may be backed by a bitmap (see WinGShowDirect):
// there the screen's pixels are the bitmap's, and copies from it into the
// area are noted rather than made. Reading or writing the pixels through
// Row, At or Pixels makes the noted copies first, so every reader sees the
// same picture; writing ends the backing. The display reads a backed area
// straight from the bitmap (ShownParts) and so skips the 8-bit copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  // For writing: a backed area stops being backed.
  std::uint8_t* Row(int y) {
    if (m_backing.active) EndBacking();
    return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
  }
  const std::uint8_t* Row(int y) const {
    if (m_backing.active) Settle();
    return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
  }
  std::uint8_t At(int x, int y) const { return Row(y)[x]; }
  std::span<const std::uint8_t> Pixels() const {
    if (m_backing.active) Settle();
    return m_pixels;
  }

  // The area `area` (clipped to the screen) shows the bitmap whose picture row 0 starts at
  // row0, rows `pitch` bytes apart (negative for bottom-up storage): screen pixel (x, y) is
  // bitmap pixel (x - area.left + sourceX, y - area.top + sourceY). The whole area counts as
  // copied from the bitmap now. The bitmap's owner keeps the promise of WinGShowDirect;
  // `stillValid` is asked before the area is read or copied into, and a false answer ends
  // the backing (the area keeps what it showed). Ends any earlier backing first.
  void BeginBacking(const std::uint8_t* row0, std::ptrdiff_t pitch, const RECT& area, int sourceX, int sourceY,
                    std::function<bool()> stillValid);
  // Whether `row0` backs the screen now, with the given placement, and the backing still holds.
  bool BackedBy(const std::uint8_t* row0, const RECT& area, int sourceX, int sourceY);
  // A copy from the backing bitmap into r (inside the backed area) that needs no 8-bit copy:
  // noted and marked dirty.
  void NoteBackedCopy(const RECT& r);
  // The same, where only `changed` moved by (dx, dy) (parts of r, by the copier's word) can
  // differ from what the screen shows: the whole of r is noted, only those parts are marked.
  void NoteBackedCopy(const RECT& r, std::span<const RECT> changed, long long dx, long long dy);
  // The 8-bit copies of the backing made, its bitmap no longer read. Const: what the screen
  // shows does not change, only where it is kept.
  void EndBacking() const;
  // Ends the backing when it reads from the bitmap starting at row0 (which is going away).
  void EndBackingBy(const std::uint8_t* row0);
  bool Backed() const { return m_backing.active; }
  // Asks the backing's owner whether it still holds, and ends it if not. The message loop
  // asks before each message, while the bitmap still holds what was last presented of it.
  void CheckBacking() const;

  // Where to read the pixels of `area` (clipped to the screen): up to five disjoint parts,
  // each read from first + (y - part.top) * pitch + (x - part.left). A backed area's part
  // comes from its bitmap. Returns the number of parts written to out. The backing is taken as
  // it stood when last checked: a display reads a frame's areas after TakeDirty (which checks),
  // and one reading at another time runs CheckBacking first. Asking for every area measured
  // more than the rest of the bookkeeping.
  struct Part {
    RECT rect;
    const std::uint8_t* first;
    std::ptrdiff_t pitch;
  };
  int ShownParts(const RECT& area, Part (&out)[5]) const;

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
  // A backing that no longer holds ends here, before the display reads anything.
  void TakeDirty(std::vector<RECT>& out);
  bool HasDirty() const { return !m_dirty.empty() || m_paletteChanged; }

  // Counts every change, so that observers can tell whether anything was drawn.
  std::uint64_t Generation() const { return m_generation; }

 private:
  struct Backing {
    bool active = false;
    const std::uint8_t* row0 = nullptr;
    std::ptrdiff_t pitch = 0;
    RECT area{};
    int sourceX = 0;
    int sourceY = 0;
    std::function<bool()> stillValid;
    // Copies noted but not made into m_pixels; past kMaxPending the whole area is owed.
    std::vector<RECT> pending;
    bool wholeAreaPending = false;
  };
  static constexpr std::size_t kMaxPending = 1024;
  // Makes the noted copies. Const: what the screen shows does not change, only where it is kept.
  void Settle() const;
  void CopyFromBacking(const RECT& r) const;
  void NotePending(const RECT& c);

  int m_width;
  int m_height;
  mutable std::vector<std::uint8_t> m_pixels;
  std::array<PALETTEENTRY, 256> m_palette{};
  std::vector<RECT> m_dirty;
  bool m_paletteChanged = true;
  std::uint64_t m_generation = 0;
  std::uint64_t m_paletteSerial = 0;
  mutable Backing m_backing;
};

// The screen of the running backend. Set up by the backend before any window exists.
PaletteScreen& TheScreen();
void InstallScreen(int width, int height);
bool HasScreen();

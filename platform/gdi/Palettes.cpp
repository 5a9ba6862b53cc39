// Logical palettes and their realisation into the screen's hardware palette.
#include <algorithm>
#include <array>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/gdi/GdiTable.h"

namespace gdi {

namespace {

// Indices 10 to 245 can be claimed by palettes, 236 in all. The 10 below and the 10 above hold the
// static colours.
constexpr int kFirstFree = 10;
constexpr int kLastFree = 245;

bool IsStaticIndex(int i) { return i < kFirstFree || i > kLastFree; }

// The static colours are stored without the gap: 246 maps to 10 and 255 to 19. Call it only for
// static indices, since one from the free range would give a wrong or negative position.
const PALETTEENTRY& StaticColorAt(int hardwareIndex) {
  return kStaticColors[hardwareIndex < kFirstFree ? hardwareIndex : hardwareIndex - (kLastFree + 1) + kFirstFree];
}

// Flags are left out, as they say how to treat an entry and not how it looks.
bool SameColor(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Hardware index of a static colour equal to c, or -1.
int StaticIndexOf(const PALETTEENTRY& c) {
  // The step after 9 goes to 246, passing over the free range.
  for (int i = 0; i < 256; i = (i == kFirstFree - 1) ? kLastFree + 1 : i + 1) {
    if (SameColor(StaticColorAt(i), c)) return i;
  }
  return -1;
}

std::uint8_t ExplicitIndex(const PALETTEENTRY& e) { return e.peRed; }  // low byte of the index word

// Maps the palette onto the colours the hardware holds now, without changing them. Explicit
// entries name a hardware index themselves and are not matched.
void MapToNearest(DeviceContext& dc) {
  const auto& hardware = TheScreen().HardwarePalette();
  const PaletteObject& palette = SelectedPalette(dc);
  for (std::size_t i = 0; i < palette.entries.size() && i < dc.translation.size(); ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    dc.translation[i] = (e.peFlags & PC_EXPLICIT)
                            ? ExplicitIndex(e)
                            : static_cast<std::uint8_t>(NearestIndex(hardware, e.peRed, e.peGreen, e.peBlue));
  }
  dc.translationValid = true;
}

// A foreground palette takes the free hardware entries, from the first one up, in logical order.
// Entries that sit where the static colours are and equal them keep their own index, so a
// 256-entry identity palette lands every entry on its own index. Other entries that equal a static
// colour share it unless they ask not to (PC_NOCOLLAPSE); when the free entries run out the rest
// take the nearest colour already there.
UINT RealizeForeground(DeviceContext& dc) {
  PaletteScreen& screen = TheScreen();
  const PaletteObject& palette = SelectedPalette(dc);
  const bool fullSize = palette.entries.size() == 256;
  // Work is done on a copy, so the screen sees a single update at the end and the old colours
  // remain for counting changes.
  std::array<PALETTEENTRY, 256> hardware = screen.HardwarePalette();
  std::array<bool, 256> written{};
  int nextFree = kFirstFree;
  for (std::size_t i = 0; i < palette.entries.size() && i < 256; ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    const int index = static_cast<int>(i);
    if (e.peFlags & PC_EXPLICIT) {
      dc.translation[i] = ExplicitIndex(e);
      continue;
    }
    if (fullSize && IsStaticIndex(index) && SameColor(e, StaticColorAt(index))) {
      dc.translation[i] = static_cast<std::uint8_t>(index);
      continue;
    }
    // Reserved entries skip sharing as well, so they get a hardware entry of their own while any
    // is free.
    if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) {
      int same = StaticIndexOf(e);
      for (int h = kFirstFree; same < 0 && h < nextFree; ++h) {
        // Only entries claimed in this pass are compared. Those from nextFree up still hold an
        // earlier palette's colours and may be overwritten.
        if (written[h] && SameColor(hardware[h], e)) same = h;
      }
      if (same >= 0) {
        dc.translation[i] = static_cast<std::uint8_t>(same);
        continue;
      }
    }
    if (nextFree <= kLastFree) {
      hardware[nextFree] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
      written[nextFree] = true;
      dc.translation[i] = static_cast<std::uint8_t>(nextFree++);
      continue;
    }
    // By now the whole free range has been claimed, so the match is among the static colours and
    // this palette's own.
    dc.translation[i] = static_cast<std::uint8_t>(NearestIndex(hardware, e.peRed, e.peGreen, e.peBlue));
  }
  dc.translationValid = true;

  UINT changed = 0;
  // Changes must be counted before SetHardwareEntries, after which old and new would be equal.
  // Realising the same palette again with the hardware untouched counts 0 and leaves the screen
  // alone.
  const auto& before = screen.HardwarePalette();
  for (int h = kFirstFree; h <= kLastFree; ++h) {
    if (!SameColor(before[h], hardware[h])) ++changed;
  }
  if (changed) {
    screen.SetHardwareEntries(kFirstFree, std::span<const PALETTEENTRY>(hardware.data() + kFirstFree,
                                                                         kLastFree - kFirstFree + 1));
  }
  return changed;
}

}  // namespace

const PaletteObject& SelectedPalette(const DeviceContext& dc) {
  GdiTable& table = Table();
  // The lookup fails when the palette was deleted while selected. The default palette is a stock
  // object that DeleteObject refuses, so the fallback can be dereferenced.
  if (const PaletteObject* p = table.Find<PaletteObject>(AsObject(dc.palette))) return *p;
  return *table.Find<PaletteObject>(table.Stock(DEFAULT_PALETTE));
}

void EnsureTranslation(DeviceContext& dc) {
  if (!dc.translationValid) MapToNearest(dc);
}

}  // namespace gdi

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  // The limits matter elsewhere: at least one entry makes index 0 usable as a fallback, and at
  // most 256 fit a DC's translation table.
  if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0 ||
      logPalette->palNumEntries > 256) {
    return nullptr;
  }
  PaletteObject palette;
  palette.entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
  return As<HPALETTE>(Table().Add(GdiObject{std::move(palette), false}));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  const PaletteObject* p = Table().Find<PaletteObject>(AsObject(palette));
  if (!p) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  // Without a buffer the answer is the palette's full size, whatever start and count say.
  if (!entries) return size;
  if (start >= size) return 0;
  // With 20 entries, start 15 and count 10 copy 5. The check above keeps the subtraction from
  // wrapping.
  const UINT n = std::min(count, size - start);
  std::copy_n(p->entries.begin() + start, n, entries);
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  const PaletteObject* p = Table().Find<PaletteObject>(AsObject(palette));
  // CLR_INVALID marks a bad handle, because 0 is a valid index.
  if (!p) return CLR_INVALID;
  return NearestIndex(p->entries, GetRValue(color), GetGValue(color), GetBValue(color));
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!Table().FindDC(dc)) return 0;
  if (!entries) return 256;
  if (start >= 256) return 0;
  const auto& hardware = TheScreen().HardwarePalette();
  const UINT n = std::min(count, 256 - start);
  std::copy_n(hardware.begin() + start, n, entries);
  return n;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
  DeviceContext* d = Table().FindDC(dc);
  if (!d || !Table().Find<PaletteObject>(AsObject(palette))) return nullptr;
  HPALETTE previous = d->palette;
  d->palette = palette;
  d->paletteBackground = forceBackground != FALSE;
  // The old mapping belongs to the previous palette. RealizePalette makes the new one, or
  // EnsureTranslation does on first use.
  d->translationValid = false;
  return previous;
}

// Returns how many hardware entries changed, or GDI_ERROR for an unknown DC. Background palettes
// and the default palette claim no entries, so they return 0.
UINT RealizePalette(HDC dc) {
  DeviceContext* d = Table().FindDC(dc);
  if (!d) return GDI_ERROR;
  const bool isDefault = AsObject(d->palette) == Table().Stock(DEFAULT_PALETTE);
  if (d->paletteBackground || isDefault) {
    // Rebuilt even if a mapping exists, since the hardware colours may have changed since it was
    // made.
    MapToNearest(*d);
    return 0;
  }
  return RealizeForeground(*d);
}

// Shared helpers of the GDI tests: a fresh screen per test and palettes built from short lists.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "platform/Gdi.h"
#include "platform/Screen.h"

inline std::unique_ptr<LOGPALETTE> MakeLogPalette(std::initializer_list<PALETTEENTRY> entries) {
  auto log = std::make_unique<LOGPALETTE>();
  log->palNumEntries = static_cast<WORD>(entries.size());
  int i = 0;
  for (const PALETTEENTRY& e : entries) log->palPalEntry[i++] = e;
  return log;
}

// A 256-entry identity palette: the static colours in place, free entry i = (i, 255 - i, i / 2) with PC_NOCOLLAPSE.
inline std::unique_ptr<LOGPALETTE> MakeIdentityLogPalette() {
  auto log = std::make_unique<LOGPALETTE>();
  log->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    if (i < 10) {
      log->palPalEntry[i] = kStaticColors[i];
    } else if (i >= 246) {
      log->palPalEntry[i] = kStaticColors[i - 236];
    } else {
      log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2),
                                         PC_NOCOLLAPSE};
    }
  }
  return log;
}

inline bool SameRgb(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

class FreshScreen : public ::testing::Test {
 protected:
  void SetUp() override { InstallScreen(64, 48); }
};

// Shared helpers of the GDI tests: a fresh screen per test and palettes built from short lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "tests/platform/FakeWindowGeometry.h"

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

// What the screen has marked dirty since it was last asked.
inline std::vector<RECT> TakeDirtyRects() {
  std::vector<RECT> dirty;
  TheScreen().TakeDirty(dirty);
  return dirty;
}

class FreshScreen : public ::testing::Test {
 protected:
  void SetUp() override { InstallScreen(64, 48); }
};

// Every pixel of a rectangle of the screen equals value.
inline ::testing::AssertionResult ScreenRectIs(const RECT& r, std::uint8_t value) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (TheScreen().At(x, y) != value) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(TheScreen().At(x, y))
                                             << ", not " << int(value);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A 64 x 48 screen filled with index 7, and one window (client at (10, 8), 20 x 16) on it.
class WindowOnScreen : public FreshScreen {
 protected:
  static constexpr POINT kOrigin{10, 8};
  static constexpr SIZE kSize{20, 16};
  void SetUp() override {
    FreshScreen::SetUp();
    std::fill_n(TheScreen().Row(0), 64 * 48, std::uint8_t{7});
    window = FakeWindowGeometry::Handle(0x51);
    geometry.Add(window, kOrigin, kSize);
    SetWindowGeometry(&geometry);
    TakeDirtyRects();
  }
  void TearDown() override { SetWindowGeometry(nullptr); }
  // Union of what has been marked dirty since the last call.
  static RECT DirtyBounds() {
    RECT u{32767, 32767, -32768, -32768};
    for (const RECT& r : TakeDirtyRects()) {
      u.left = std::min(u.left, r.left);
      u.top = std::min(u.top, r.top);
      u.right = std::max(u.right, r.right);
      u.bottom = std::max(u.bottom, r.bottom);
    }
    return u;
  }
  FakeWindowGeometry geometry;
  HWND window = nullptr;
};

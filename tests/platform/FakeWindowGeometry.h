// A window manager stand-in for GDI tests: windows are just client rectangles with chosen visible parts.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/Gdi.h"

// Tests move, hide or cover a window by editing the public members, and read back how often the
// drawing code asked. The visible rectangles are in screen coordinates, and nothing here
// recomputes them when origin or size is edited.
class FakeWindowGeometry : public WindowGeometry {
 public:
  struct Window {
    POINT origin;
    SIZE size;
    std::vector<RECT> visible;
  };

  static HWND Handle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

  // A window whose whole client area is visible.
  void Add(HWND hwnd, POINT origin, SIZE size) {
    // A second call for the same handle replaces its entry. The casts are needed because the sums
    // are int, which braces refuse to narrow. Origin (10, 8) and size 20 x 16 give the visible
    // rectangle (10, 8, 30, 24).
    windows[hwnd] = Window{origin, size,
                           {RECT{origin.x, origin.y, static_cast<std::int16_t>(origin.x + size.cx),
                                 static_cast<std::int16_t>(origin.y + size.cy)}}};
  }

  bool IsWindow(HWND hwnd) const override { return windows.count(hwnd) != 0; }
  bool ClientOrigin(HWND hwnd, POINT& origin) const override {
    auto it = windows.find(hwnd);
    if (it == windows.end()) return false;
    origin = it->second.origin;
    return true;
  }
  bool ClientSize(HWND hwnd, SIZE& size) const override {
    auto it = windows.find(hwnd);
    if (it == windows.end()) return false;
    size = it->second.size;
    return true;
  }
  std::vector<RECT> VisibleClientRects(HWND hwnd) const override {
    ++visibleQueries;
    auto it = windows.find(hwnd);
    return it == windows.end() ? std::vector<RECT>{} : it->second.visible;
  }
  std::uint64_t Generation() const override { return generation; }

  std::map<HWND, Window> windows;
  // Add leaves this alone, so a test that moves a window changes it by hand.
  std::uint64_t generation = 0;
  mutable int visibleQueries = 0;
};

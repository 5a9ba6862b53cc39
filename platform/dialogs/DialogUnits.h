// Dialog units: templates place controls in quarters of the dialog font's
// average character width across and eighths of its height down.
#pragma once

#include "platform/WinTypes.h"

class Font;

struct DialogBaseUnits {
  int x = 6;   // average character width in pixels
  int y = 13;  // line height in pixels
  friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

DialogBaseUnits BaseUnitsOf(const Font& font);

class DialogUnits {
 public:
  explicit DialogUnits(DialogBaseUnits base) : m_base(base) {}
  DialogBaseUnits Base() const { return m_base; }
  // Each value is converted on its own and rounded to the nearest pixel.
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  // The rectangle of an item at (x, y) of size (cx, cy) in dialog units.
  RECT ToPixels(int x, int y, int cx, int cy) const;

 private:
  DialogBaseUnits m_base;
};

// value * numerator / denominator rounded half away from zero (0 when denominator is 0).
int MulDiv(int value, int numerator, int denominator);

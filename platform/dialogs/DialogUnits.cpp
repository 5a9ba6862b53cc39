#include "platform/dialogs/DialogUnits.h"

#include <cstdint>

#include "platform/dialogs/Font.h"

DialogBaseUnits BaseUnitsOf(const Font& font) { return DialogBaseUnits{font.AverageCharWidth(), font.Height()}; }

int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t d = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  const std::int64_t rounded = (magnitude + d / 2) / d;
  return static_cast<int>(negative ? -rounded : rounded);
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, m_base.x, 4); }
int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, m_base.y, 8); }

RECT DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
  const int left = ToPixelsX(x), top = ToPixelsY(y);
  return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
              static_cast<std::int16_t>(left + ToPixelsX(cx)), static_cast<std::int16_t>(top + ToPixelsY(cy))};
}

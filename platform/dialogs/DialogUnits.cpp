#include "platform/dialogs/DialogUnits.h"

#include <cstdint>

#include "platform/dialogs/Font.h"

// The templates were laid out for a narrow bitmap face; the outline face we draw
// with is wider for the same average. Rounding the per-letter width up instead
// of to the nearest pixel widens every dialog a little and keeps each label
// inside the rectangle its template gives it.
DialogBaseUnits BaseUnitsOf(const Font& font) {
  const int letters = font.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return DialogBaseUnits{(letters + 51) / 52, font.Height()};
}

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

/*
 * Checks how dialog units become pixels: single lengths, whole item rectangles and the rounding of
 * MulDiv. The conversion tests pass fixed base units of 6 by 13, so their expected numbers do not
 * depend on the installed font.
 */
#include "platform/dialogs/DialogUnits.h"

#include <gtest/gtest.h>

#include "platform/dialogs/Font.h"

TEST(DialogUnits, BaseUnitsComeFromTheDialogFont) {
  EXPECT_EQ(BaseUnitsOf(Font::Dialog()), (DialogBaseUnits{7, 13}));
}

struct UnitCase {
  int units;
  int pixelsX;  // units * 6 / 4, rounded
  int pixelsY;  // units * 13 / 8, rounded
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.units << " units"; }

class DialogUnitConversion : public testing::TestWithParam<UnitCase> {};

// With base 6 by 13, 3 units give 18 / 4 = 4.5, so 5 across, and 39 / 8 = 4.875, so 5 down. The -3
// case pins halves to round away from zero.
TEST_P(DialogUnitConversion, RoundsToTheNearestPixel) {
  const DialogUnits u(DialogBaseUnits{6, 13});
  EXPECT_EQ(u.ToPixelsX(GetParam().units), GetParam().pixelsX);
  EXPECT_EQ(u.ToPixelsY(GetParam().units), GetParam().pixelsY);
}

INSTANTIATE_TEST_SUITE_P(Values, DialogUnitConversion,
                         testing::Values(UnitCase{0, 0, 0}, UnitCase{1, 2, 2}, UnitCase{3, 5, 5}, UnitCase{4, 6, 7},
                                         UnitCase{8, 12, 13}, UnitCase{10, 15, 16}, UnitCase{12, 18, 20},
                                         UnitCase{174, 261, 283}, UnitCase{207, 311, 336},
                                         UnitCase{-3, -5, -5}));

TEST(DialogUnits, ItemRectangleConvertsPositionAndSizeApart) {
  const DialogUnits u(DialogBaseUnits{6, 13});
  // The stars edit of the configuration dialog: 128, 87, 16 x 12.
  EXPECT_EQ(u.ToPixels(128, 87, 16, 12), (RECT{192, 141, 216, 161}));
  // The width is converted on its own, not as right edge minus left edge.
  const RECT r = u.ToPixels(1, 0, 1, 0);
  // One unit is 1.5 pixels, so both the left edge and the width round to 2. Subtracting converted
  // edges would give 3 - 2 = 1 instead.
  EXPECT_EQ(r.right - r.left, u.ToPixelsX(1));
}

TEST(DialogUnits, MulDivRoundsHalfAwayFromZeroAndRefusesZeroDivisor) {
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(5, 2, -4), -3);
  EXPECT_EQ(MulDiv(1 << 30, 8, 16), 1 << 29);  // no overflow in the product
  EXPECT_EQ(MulDiv(7, 3, 0), 0);
}

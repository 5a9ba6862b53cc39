/*
 * Checks capitals in Windows-1252 byte by byte against a table built independently, then in-place
 * conversion and case-blind comparison of whole strings.
 */
#include "platform/AnsiText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every byte whose capital differs from it, and that capital.
std::map<int, int> ExpectedCapitals() {
  std::map<int, int> capitals;
  for (int c = 'a'; c <= 'z'; ++c) capitals[c] = c - 32;
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) capitals[c] = c - 32;  // à..þ, but not ÷
  }
  capitals[0x9A] = 0x8A;  // š
  capitals[0x9C] = 0x8C;  // œ
  capitals[0x9E] = 0x8E;  // ž
  capitals[0xFF] = 0x9F;  // ÿ
  return capitals;
}

TEST(AnsiText, UpperCasesWindows1252Letters) {
  const auto capitals = ExpectedCapitals();
  // 26 plain letters, 30 from 0xE0 to 0xFE without 0xF7, and 4 strays make 60.
  ASSERT_EQ(capitals.size(), 60u);
  for (int c = 0; c < 256; ++c) {
    const auto it = capitals.find(c);
    const int expected = it == capitals.end() ? c : it->second;
    EXPECT_EQ(AnsiUpperChar(static_cast<unsigned char>(c)), expected) << "byte " << c;
  }
}

TEST(AnsiText, InPlaceAndCaseBlindComparison) {
  // The literal is split because a hex escape would otherwise swallow the following e as another
  // digit.
  char text[] = "gr\xFC\xDF" "e \xF7 \xFF!";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_EQ(std::string(text), "GR\xDC\xDF" "E \xF7 \x9F!");
  EXPECT_EQ(AnsiUpper(static_cast<char*>(nullptr)), nullptr);

  EXPECT_TRUE(AnsiEqualNoCase("NumStars", "NUMSTARS"));
  EXPECT_TRUE(AnsiEqualNoCase("\xE9t\xE9", "\xC9T\xC9"));
  EXPECT_FALSE(AnsiEqualNoCase("NumStar", "NumStars"));
  // These two bytes lie 32 apart like a letter pair, yet neither is a letter.
  EXPECT_FALSE(AnsiEqualNoCase("\xF7", "\xD7"));
}

}  // namespace

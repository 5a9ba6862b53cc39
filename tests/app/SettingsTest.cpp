/*
 * Checks the settings in two stages: first the functions that turn stored numbers into usable
 * ones, tried with out-of-range input too, then the same functions fed through the profile calls,
 * once with no ini file and once with one written raw.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "tests/platform/ProfileTestSupport.h"

namespace {

struct DeriveCase {
  int stored;
  int expected;
};

TEST(SettingsDerivation, MaxStarSpeedFromType) {
  // Of these only 1011 and 1013 leave the fallback of 10; 1012, though it lies between them, does
  // not.
  const DeriveCase cases[] = {{1010, 10}, {1011, 25}, {1013, 55}, {1012, 10}, {0, 10}, {-1, 10}, {1014, 10}};
  for (const auto& c : cases) EXPECT_EQ(settings::MaxStarSpeed(c.stored), c.expected) << "Type " << c.stored;
}

TEST(SettingsDerivation, CharacterCountFromNumBalls) {
  const DeriveCase cases[] = {{1014, 8}, {1015, 16}, {1016, 32}, {1013, 8}, {1017, 8}, {0, 8}};
  for (const auto& c : cases) EXPECT_EQ(settings::CharacterCount(c.stored), c.expected) << "NumBalls " << c.stored;
}

TEST(SettingsDerivation, StarCountStaysWithinTheStarTable) {
  // The result is clamped to 0..90, so 91 becomes 90 and -1 becomes 0.
  const DeriveCase cases[] = {{20, 20}, {70, 70}, {90, 90}, {19, 19}, {0, 0}, {91, 90}, {32767, 90}, {-1, 0}, {-32768, 0}};
  for (const auto& c : cases) EXPECT_EQ(settings::StarCount(c.stored), c.expected) << "NumStars " << c.stored;
}

TEST(SettingsDerivation, FramePeriodIsDelayPlusOne) {
  // The sum is kept as 16 unsigned bits: 32767 + 1 stays 32768, and -2 + 1 = -1 wraps to 65535.
  const struct {
    int stored;
    UINT expected;
  } cases[] = {{1, 2u}, {100, 101u}, {0, 1u}, {32767, 32768u}, {-1, 0u}, {-2, 65535u}};
  for (const auto& c : cases) EXPECT_EQ(settings::FramePeriod(c.stored), c.expected) << "ADelay " << c.stored;
}

using SettingsFileTest = ProfileDirTest;

TEST_F(SettingsFileTest, WithoutAFileTheSaverGetsItsDefaults) {
  using namespace settings;
  auto read = [](const IntKey& k) { return GetPrivateProfileInt(kSection, k.name, k.defaultValue, kFileName); };
  EXPECT_EQ(StarCount(read(kNumStars)), 70);
  EXPECT_EQ(CharacterCount(read(kNumBalls)), 8);
  EXPECT_EQ(MaxStarSpeed(read(kType)), 10);
  EXPECT_NE(read(kSound), 0);
  EXPECT_EQ(FramePeriod(read(kADelay)), 2u);
  EXPECT_EQ(read(kProtect), 0);
  char password[260];
  EXPECT_EQ(GetPrivateProfileString(kSection, kPassword, kPasswordDefault, password, sizeof password, kFileName), 0);
}

TEST_F(SettingsFileTest, StoredValuesAreReadUnderTheirKeys) {
  using namespace settings;
  // Each value leads to a result other than the default one, such as 1013 giving 55 instead of 10,
  // so a key looked up under a wrong name fails the test.
  WriteRaw(Ini(), "[Animate]\r\nNumStars=25\r\nNumBalls=1016\r\nType=1013\r\nSound=0\r\nADelay=40\r\nProtect=1\r\n");
  auto read = [](const IntKey& k) { return GetPrivateProfileInt(kSection, k.name, k.defaultValue, kFileName); };
  EXPECT_EQ(read(kNumStars), 25);
  EXPECT_EQ(CharacterCount(read(kNumBalls)), 32);
  EXPECT_EQ(MaxStarSpeed(read(kType)), 55);
  EXPECT_EQ(read(kSound), 0);
  EXPECT_EQ(FramePeriod(read(kADelay)), 41u);
  EXPECT_EQ(read(kProtect), 1);
}

}  // namespace

// The settings file: its name, its one section, the keys with their defaults,
// and the values the saver derives from what is stored. Readers and writers
// call the profile functions themselves, each in its own order; this file only
// names things and holds the pure derivations.
#pragma once

#include <optional>

#include "platform/WinTypes.h"

namespace settings {

// No directory: the file lives in the Windows directory.
inline constexpr const char* kFileName = "Quorp.ini";
inline constexpr const char* kSection = "Animate";

struct IntKey {
  const char* name;
  int defaultValue;
};

// Control ids of the configuration dialog's radio buttons; the file stores
// these ids, not the counts or speeds they stand for. There is no 1012.
inline constexpr int kTypeNormal = 1010;
inline constexpr int kTypeFast = 1011;
inline constexpr int kTypeFastest = 1013;
inline constexpr int kNumBalls8 = 1014;
inline constexpr int kNumBalls16 = 1015;
inline constexpr int kNumBalls32 = 1016;

inline constexpr IntKey kNumStars{"NumStars", 70};
inline constexpr IntKey kNumBalls{"NumBalls", kNumBalls8};
inline constexpr IntKey kType{"Type", kTypeNormal};
inline constexpr IntKey kSound{"Sound", 1};
inline constexpr IntKey kADelay{"ADelay", 1};
inline constexpr IntKey kProtect{"Protect", 0};
// 1: the scene covers the whole screen instead of stopping at 1024 x 768. Not in the dialog.
inline constexpr IntKey kFillScreen{"FillScreen", 0};
inline constexpr const char* kPassword = "Password";
inline constexpr const char* kPasswordDefault = "";

// What the configuration dialog accepts.
inline constexpr int kNumStarsMin = 20;
inline constexpr int kNumStarsMax = 90;
inline constexpr int kADelayMin = 1;
inline constexpr int kADelayMax = 100;

// The saver's star table has room for this many stars.
inline constexpr int kMaxStars = 90;

// Type -> maximum star speed: 10, 25 or 55; an unknown id gets the default's 10.
int MaxStarSpeed(int type);
// NumBalls -> number of characters: 8, 16 or 32; an unknown id gets the default's 8.
int CharacterCount(int numBalls);
// NumStars as the saver uses it: a value the dialog would refuse is kept
// within 0..kMaxStars, so that it always fits the star table.
int StarCount(int numStars);
// ADelay -> frame timer period in milliseconds: ADelay + 1, as the platform's
// 16-bit unsigned timer period.
UINT FramePeriod(int aDelay);

// Values given on the command line for one run: the saver window reads them
// instead of the file's, and nothing ever writes them back.
void OverrideForRun(const char* keyName, int value);
std::optional<int> RunOverride(const IntKey& key);
void ClearRunOverrides();

}  // namespace settings

/*
 * Turns stored setting values into usable ones, and keeps one process-wide map of per-run
 * overrides that lasts until it is cleared.
 */
#include "app/Settings.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace settings {

int MaxStarSpeed(int type) {
  switch (type) {
    case kTypeFast: return 25;
    case kTypeFastest: return 55;
    default: return 10;  // kTypeNormal, and any id the dialog never stores
  }
}

int CharacterCount(int numBalls) {
  switch (numBalls) {
    case kNumBalls16: return 16;
    case kNumBalls32: return 32;
    default: return 8;  // kNumBalls8, and any id the dialog never stores
  }
}

int StarCount(int numStars) { return std::clamp(numStars, 0, kMaxStars); }

// The cast wraps instead of clamping: 100 gives 101, but 65535 gives 0.
UINT FramePeriod(int aDelay) { return static_cast<std::uint16_t>(aDelay + 1); }

namespace {
// A function-local static, so the map exists at first use whatever the start-up order.
std::map<std::string, int>& Overrides() {
  static std::map<std::string, int> overrides;
  return overrides;
}
}  // namespace

// A second override of the same key replaces the first.
void OverrideForRun(const char* keyName, int value) { Overrides()[keyName] = value; }

std::optional<int> RunOverride(const IntKey& key) {
  const auto it = Overrides().find(key.name);
  if (it == Overrides().end()) return std::nullopt;
  return it->second;
}

void ClearRunOverrides() { Overrides().clear(); }

}  // namespace settings

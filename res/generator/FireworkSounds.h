// The two firework sounds, synthesised: a crackling pop and a whistling
// burst. Unsigned 8-bit mono samples at 8000 Hz, silent at both ends.
#pragma once

#include <cstdint>
#include <vector>

namespace resgen {

inline constexpr int kSoundRate = 8000;
inline constexpr int kSoundSamples = 5580;

std::vector<std::uint8_t> SynthesiseCracklingPop();
std::vector<std::uint8_t> SynthesiseWhistlingBurst();

}  // namespace resgen

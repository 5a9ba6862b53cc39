// The C library's random numbers as the program was built with them: the same
// sequence on every machine for a given seed, values 0 to 32767. In their own
// namespace, so that the system's rand (another generator, another range)
// is never picked up by mistake: call afx::rand() and afx::srand().
#pragma once

namespace afx {

inline constexpr int kRandMax = 0x7FFF;

// Next value, 0 to kRandMax.
int rand();
// Restarts the sequence; before any call the seed is 1.
void srand(unsigned seed);

}  // namespace afx

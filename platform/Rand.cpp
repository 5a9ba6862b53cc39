#include "platform/Rand.h"

#include <cstdint>

namespace afx {
namespace {

// Linear congruential generator of the C runtime: 32-bit state, the value is
// bits 16..30 of the state.
std::uint32_t g_state = 1;

}  // namespace

int rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void srand(unsigned seed) { g_state = static_cast<std::uint32_t>(seed); }

}  // namespace afx

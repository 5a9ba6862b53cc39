#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SeedCase {
  unsigned seed;
  std::vector<int> expected;
};

// Worked out from state = state * 214013 + 2531011 (mod 2^32), value = (state >> 16) & 0x7FFF;
// for seed 1 the first state is 2745024 = 41 * 65536 + 57856, so the first value is 41.
const SeedCase kSeeds[] = {
    {1, {41, 18467, 6334, 26500, 19169}},
    {0, {38, 7719, 21238}},
    {12345, {7584, 19164, 25795}},
    {0xFFFFFFFFu, {35, 29739, 3374}},
};

TEST(CRuntimeRand, KnownSequences) {
  for (const SeedCase& c : kSeeds) {
    afx::srand(c.seed);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(afx::rand());
    EXPECT_EQ(got, c.expected) << "seed " << c.seed;
  }
}

TEST(CRuntimeRand, ReseedingRepeatsAndValuesStayInRange) {
  afx::srand(2024);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    const int v = afx::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, afx::kRandMax);
    first.push_back(v);
  }
  afx::srand(2024);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(afx::rand(), first[static_cast<std::size_t>(i)]) << i;
  afx::srand(1);
}

}  // namespace

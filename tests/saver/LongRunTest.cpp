// The saver over a long run on the headless platform, with sound: once the
// scene has settled, it holds no more memory however long it runs. Memory is
// read from the allocator's own count of the bytes in use, after every
// thousandth step, so that the figures do not depend on the machine's speed.
//
// Short form in the test suite; the long form (100,000 steps) with
// ZUMBLY_LONG_RUN=1 in the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZUMBLY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUMBLY_ASAN 1
#endif
#endif
#ifdef ZUMBLY_ASAN
// The sanitizer's allocator keeps its own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "tests/saver/SaverTestSupport.h"

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

bool LongForm() {
  const char* value = std::getenv("ZUMBLY_LONG_RUN");
  return value && *value && *value != '0';
}

// Bytes the allocator has handed out and not had back.
std::size_t HeapInUse() {
#ifdef ZUMBLY_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

constexpr int kSampleEvery = 1000;
// Room for the allocator's own bookkeeping; a leak of even a few bytes a step
// passes it within the short form's steps.
constexpr std::size_t kSlackBytes = 64 * 1024;

TEST(LongRun, HeapStaysFlatAfterTheFirstThousandStepsWithSoundOn) {
  const int steps = LongForm() ? 100000 : 12000;
  SaverRun run(RunOptions::Settings("Sound=1\nADelay=1\n").Seed(11));
  CMainFrame* frame = run.Start();
  int done = 0;
  std::vector<std::size_t> samples;
  frame->m_onStepDone = [&] {
    if (++done % kSampleEvery == 0) samples.push_back(HeapInUse());
  };
  // As the frame timer would: the clock moves by the timer's period and the message loop runs each step.
  while (done < steps && run.Alive()) ASSERT_TRUE(run.Backend().RunFor(2)) << "the saver ended at step " << done;
  frame->m_onStepDone = nullptr;

  ASSERT_GE(samples.size(), 2u);
  EXPECT_GT(run.Backend().SoundsPlayed(), static_cast<std::size_t>(steps / 1000)) << "the run should play many sounds";
  const std::size_t baseline = samples.front();
  const std::size_t most = *std::max_element(samples.begin(), samples.end());
  std::cout << steps << " steps, " << run.Backend().SoundsPlayed() << " sounds; heap in use after step " << kSampleEvery
            << ": " << baseline << " bytes, most after it: " << most << ", after the last step: " << samples.back()
            << "\n";
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_LE(samples[i], baseline + kSlackBytes) << "after step " << (i + 1) * kSampleEvery;
  }
}

}  // namespace

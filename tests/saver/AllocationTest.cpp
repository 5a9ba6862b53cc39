// The frame step allocates nothing: every picture, sprite and sound was
// prepared when the window was created. Counted by replacing the global
// allocation functions in this test binary.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/saver/SaverTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free on purpose; GCC cannot see that they are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

TEST(FrameStepAllocation, StepsAllocateNothing) {
  for (const char* settings : {"Sound=0\nNumBalls=1016\nNumStars=90\n", "Sound=0\n"}) {
    SaverRun run(RunOptions::Settings(settings));
    run.Start();
    // Each step is shown before the next, as the message loop does; only the steps are counted.
    long inSteps = 0;
    for (int i = 0; i < 300; ++i) {
      run.Backend().RunUntilIdle();
      const long before = g_allocations.load();
      run.Step();
      if (i >= 3) inSteps += g_allocations.load() - before;  // after the lists have reached their working size
    }
    EXPECT_EQ(inSteps, 0) << settings;
    const long before = g_allocations.load();
    // The count does see allocations.
    static int* volatile keep;
    keep = new int(1);
    delete keep;
    EXPECT_GT(g_allocations.load() - before, 0);
  }
}

}  // namespace

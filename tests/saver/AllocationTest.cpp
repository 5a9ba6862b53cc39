// The frame step allocates nothing: every picture, sprite and sound was
// prepared when the window was created. Counted by replacing the global
// allocation functions in this test binary, which can also be told to refuse
// large requests.
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "tests/saver/SaverTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
// Requests of this many bytes or more are refused.
std::atomic<std::size_t> g_refuseFrom{std::numeric_limits<std::size_t>::max()};
}  // namespace

// The replacements pair malloc with free on purpose; GCC cannot see that they are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (size >= g_refuseFrom.load()) throw std::bad_alloc();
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

// A scene's pictures are small; its surface is the one large block. Without room for it
// the saver does not start, says why, and withdraws the running notice.
TEST(SetupWithoutMemory, NoRoomForTheSurfaceStopsTheSetUp) {
  RunOptions options = RunOptions::Settings("Sound=0\n");
  options.width = 1024;
  options.height = 768;
  SaverRun run(options);
  g_refuseFrom = 512u << 10;
  CMainFrame* f = run.Construct();
  g_refuseFrom = std::numeric_limits<std::size_t>::max();
  EXPECT_NE(f->SetupError().find("surface"), std::string::npos) << f->SetupError();
  EXPECT_EQ(f->m_hWnd, nullptr);
  EXPECT_FALSE(run.Backend().ScreenSaverRunning());
  delete f;
}

}  // namespace

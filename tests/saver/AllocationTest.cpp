// The frame step allocates nothing: every picture, sprite and sound was
// prepared when the window was created. Counted by the allocation hooks of
// this binary, which also refuse large requests when told to.
#include "tests/saver/SaverTestSupport.h"
#include "tests/support/AllocationHooks.h"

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
      const allocation_hooks::Counter step;
      run.Step();
      if (i >= 3) inSteps += step.Count();  // after the lists have reached their working size
    }
    EXPECT_EQ(inSteps, 0) << settings;
    // The count does see allocations.
    const allocation_hooks::Counter counter;
    static int* volatile keep;
    keep = new int(1);
    delete keep;
    EXPECT_GT(counter.Count(), 0);
  }
}

// A scene's pictures are small; its surface is the one large block. Without room for it
// the saver does not start, says why, and withdraws the running notice.
TEST(SetupWithoutMemory, NoRoomForTheSurfaceStopsTheSetUp) {
  RunOptions options = RunOptions::Settings("Sound=0\n");
  options.width = 1024;
  options.height = 768;
  SaverRun run(options);
  CMainFrame* f = nullptr;
  {
    const allocation_hooks::RefuseFrom refuse(512u << 10);
    f = run.Construct();
  }
  EXPECT_NE(f->SetupError().find("surface"), std::string::npos) << f->SetupError();
  EXPECT_EQ(f->m_hWnd, nullptr);
  EXPECT_FALSE(run.Backend().ScreenSaverRunning());
  delete f;
}

}  // namespace

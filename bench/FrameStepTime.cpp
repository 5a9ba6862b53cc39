// zumbly-step-time: the saver's frame step on the headless platform, timed
// with the steady clock: the same source built natively and for WebAssembly
// (run by Node), so that the two figures are read as a ratio.
//   zumbly-step-time [STEPS] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Timers.h"
#include "platform/WinApp.h"
#include "platform/headless/HeadlessSession.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"
#include "app/Settings.h"

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  HeadlessSession session(1280, 1024);
  RegisterProgramResources();
  ResetSaverGlobals();
  SetFixedSaverSeed(1);
  CWinApp app("zumbly-step-time");
  // No settings file: the defaults (70 stars, 8 characters).
  app.m_pszProfileName = "zumbly-step-time-no-such.ini";
  auto* frame = new CMainFrame;
  if (!frame->SetupError().empty()) {
    std::fprintf(stderr, "zumbly-step-time: %s\n", frame->SetupError().c_str());
    return 1;
  }
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  session->RunUntilIdle();
  const DWORD period = static_cast<DWORD>(
      std::ceil(static_cast<double>(TimerTicksFor(settings::FramePeriod(frame->m_nDelay))) * kTimerTickMs));
  int done = 0;
  frame->m_onStepDone = [&] { ++done; };
  std::vector<double> perStep;
  for (int r = 0; r < rounds; ++r) {
    const int start = done;
    const auto t0 = std::chrono::steady_clock::now();
    while (done - start < steps) session->RunFor(period);
    const auto t1 = std::chrono::steady_clock::now();
    perStep.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / (done - start));
  }
  frame->m_onStepDone = nullptr;
  std::sort(perStep.begin(), perStep.end());
  std::printf("frame step: median %.2f us, best %.2f us (%d rounds of %d steps, 1280 x 1024 screen)\n",
              perStep[perStep.size() / 2], perStep.front(), rounds, steps);
  return 0;
}

/*
 * Checks how timer periods become WM_TIMER messages, on the headless session's virtual clock. A
 * period is rounded up to whole system ticks of about 54.925 ms, and expiries lie on a grid
 * counted from the start of the timer. RunFor moves the clock and lets the windows receive their
 * messages, which they log for comparison. Expected times are therefore exact and do not depend on
 * the speed of the machine.
 */
#include "platform/Timers.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessSession.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

struct TickCase {
  UINT ms;
  std::int64_t ticks;
};

class TickRounding : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickRounding, PeriodsRoundUpToWholeSystemTicks) {
  EXPECT_EQ(TimerTicksFor(GetParam().ms), GetParam().ticks) << GetParam().ms << " ms";
}

// 54 ms fit into one tick, 55 just miss it and take two; 110 exceed two ticks (109.85) and take
// three. Even 0 gets one tick.
INSTANTIATE_TEST_SUITE_P(Periods, TickRounding,
                         ::testing::Values(TickCase{0, 1}, TickCase{1, 1}, TickCase{2, 1}, TickCase{54, 1},
                                           TickCase{55, 2}, TickCase{101, 2}, TickCase{110, 3},
                                           TickCase{1000, 19}));

TEST(TimerGrid, ExpiriesFollowTheTickWithoutDrift) {
  // 65536 / 1193182 s per tick: 1000 ticks are 54925.4 ms.
  EXPECT_EQ(TimerExpiry(0, 1, 1), 55u);
  EXPECT_EQ(TimerExpiry(0, 1, 1000), 54926u);
  // Two ticks are 109.85 ms, rounded up to 110 and added to the start time.
  EXPECT_EQ(TimerExpiry(100, 2, 1), 100u + 110u);
}

// Records when each WM_TIMER arrives.
class TimedWnd : public LoggingWnd {
 public:
  std::vector<DWORD> at;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) at.push_back(GetTickCount());
    return LoggingWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(Timers, ATwoMillisecondTimerFiresOncePerSystemTick) {
  HeadlessSession session;
  TimedWnd wnd;
  ASSERT_TRUE(wnd.Create("t"));
  wnd.SetTimer(1000, 2);
  session->RunFor(560);
  // The tenth tick is at 549.25 ms, seen at 550; the eleventh, at 605, lies beyond the run.
  EXPECT_EQ(wnd.at, (std::vector<DWORD>{55, 110, 165, 220, 275, 330, 385, 440, 495, 550}));
}

// A window whose WM_USER handler keeps the program busy for `busyMs` of virtual time.
class BusyWnd : public TimedWnd {
 public:
  DWORD busyMs = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Waiting inside the handler moves the clock on while this window's messages stay undelivered.
    if (message == WM_USER) TheBackend().WaitForEvent(GetTickCount() + busyMs);
    return TimedWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(Timers, ExpiriesMissedWhileBusyFoldIntoOneMessage) {
  HeadlessSession session;
  BusyWnd wnd;
  ASSERT_TRUE(wnd.Create("t"));
  wnd.SetTimer(7, 1);
  wnd.busyMs = 300;
  // The handler runs from 10 to 310 ms, across the expiries at 55, 110, 165, 220 and 275.
  session->At(10, [&] { wnd.PostMessage(WM_USER); });
  session->RunFor(310);
  // Five ticks passed during the busy handler; one WM_TIMER came after it.
  ASSERT_EQ(wnd.at, (std::vector<DWORD>{310}));
  // This ends at 370, before the seventh tick at 385, so just one more message is due.
  session->RunFor(60);
  // The next expiry is the first grid point after 310 ms: 6 ticks, 330 ms.
  EXPECT_EQ(wnd.at, (std::vector<DWORD>{310, 330}));
}

TEST(Timers, TimerWaitsWhileOtherMessagesAreQueued) {
  HeadlessSession session;
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.Create("t"));
  wnd.SetTimer(1, 1);
  session->RunFor(55);
  wnd.log.clear();
  // The messages are posted at 110 ms, the moment of the second expiry, so both kinds are ready
  // together.
  session->After(55, [&] { wnd.PostMessage(WM_USER + 1); wnd.PostMessage(WM_USER + 2); });
  session->RunFor(55);
  const auto m = wnd.Messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], WM_USER + 1);
  EXPECT_EQ(m[1], WM_USER + 2);
  EXPECT_EQ(m[2], WM_TIMER);
}

TEST(Timers, KillAndResetAndPerWindowIds) {
  HeadlessSession session;
  TimedWnd a, b;
  ASSERT_TRUE(a.Create("a"));
  ASSERT_TRUE(b.Create("b"));
  a.SetTimer(1, 100);  // 2 ticks
  b.SetTimer(1, 100);
  EXPECT_TRUE(b.KillTimer(1));
  EXPECT_FALSE(b.KillTimer(1));
  session->RunFor(200);
  EXPECT_EQ(a.at, (std::vector<DWORD>{110}));  // 220 ms is still ahead
  EXPECT_TRUE(b.at.empty());
  // 19 ticks from 200 ms end at 1244, after the run stops at 1200. Had the old timer survived, it
  // would have fired at 220.
  a.SetTimer(1, 1000);  // setting again restarts it
  session->RunFor(1000);
  EXPECT_EQ(a.at.size(), 1u);
  // The timer of b is already killed, so once a is gone none may remain.
  a.DestroyWindow();
  EXPECT_FALSE(NextTimerDue().has_value()) << "a window's timers die with it";
}

}  // namespace

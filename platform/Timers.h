// Timers as the original platform drives them: every period is rounded up
// to whole ticks of the system timer, expiries fall on that tick grid, and
// an expired timer is one pending WM_TIMER, handed out only when no other
// message waits; expiries missed meanwhile are not queued up.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/WinUser.h"

// One tick of the system timer: 65536 periods of the 1193182 Hz timer chip.
inline constexpr std::int64_t kTimerChipHz = 1193182;
inline constexpr std::int64_t kTimerTickCounts = 65536;
inline constexpr double kTimerTickMs = 1000.0 * kTimerTickCounts / kTimerChipHz;  // about 54.925

// Whole ticks of a period in milliseconds (at least one).
std::int64_t TimerTicksFor(UINT milliseconds);
// The tick count, in milliseconds, of expiry n (n >= 1) of a timer started at `start`.
DWORD TimerExpiry(DWORD start, std::int64_t ticks, std::int64_t n);

// Per window and id; setting an existing timer again restarts it. Returns the id, 0 on failure.
UINT SetTimer(HWND window, UINT id, UINT elapse, void* callback);
BOOL KillTimer(HWND window, UINT id);
// Milliseconds since the system started, from the backend.
DWORD GetTickCount();

namespace timers {
// A timer that is due at `now` and matches the filter; with `take` the timer
// is re-armed on the next grid point after `now`.
bool TakeDue(DWORD now, HWND filter, bool take, MSG& out);
std::optional<DWORD> NextDue();
void KillWindowTimers(HWND window);
void KillAll();
}  // namespace timers

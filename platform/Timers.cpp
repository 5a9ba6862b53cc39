/*
 * Keeps the timers of all windows in one table and works out each expiry from the start time and a
 * tick count, so rounding errors do not add up from period to period. SetTimer files or restarts
 * an entry, NextDue tells the earliest expiry, and TakeDue turns the earliest due timer into a
 * WM_TIMER. An entry moves on only when it is taken, so until then it stays due.
 */
#include "platform/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/Backend.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

namespace {

struct Timer {
  HWND window = nullptr;
  UINT id = 0;
  std::int64_t ticks = 1;
  DWORD start = 0;
  std::int64_t next = 1;  // index of the next expiry on the grid
  // Creation number that settles ties between equal expiries; restarting a timer gives it a new
  // one.
  std::uint64_t order = 0;
};

struct TimerTable {
  std::vector<Timer> timers;
  std::uint64_t created = 0;
};

TimerTable& Table() {
  static TimerTable table;
  return table;
}

// Ticks are compared as signed differences so that the 49.7-day wrap of the count does no harm.
bool AtOrBefore(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) <= 0; }

DWORD DueOf(const Timer& t) { return TimerExpiry(t.start, t.ticks, t.next); }

}  // namespace

std::int64_t TimerTicksFor(UINT milliseconds) {
  // ceil(ms / tick) in integers: ms * chipHz / (tickCounts * 1000), rounded up.
  const std::int64_t num = static_cast<std::int64_t>(milliseconds) * kTimerChipHz;
  const std::int64_t den = kTimerTickCounts * 1000;
  // 100 ms is 1.82 ticks and becomes 2; 0 ms becomes 1.
  return std::max<std::int64_t>(1, (num + den - 1) / den);
}

DWORD TimerExpiry(DWORD start, std::int64_t ticks, std::int64_t n) {
  // Multiplied out before the one rounding: with 2 ticks, expiry 1 falls at 110 ms and expiry 10
  // at 1099, not 1100.
  const std::int64_t num = n * ticks * kTimerTickCounts * 1000;
  const std::int64_t ms = (num + kTimerChipHz - 1) / kTimerChipHz;
  return static_cast<DWORD>(start + static_cast<DWORD>(ms));
}

UINT SetTimer(HWND window, UINT id, UINT elapse, void* callback) {
  (void)callback;  // expiries always arrive as WM_TIMER
  if (window && !IsWindow(window)) return 0;
  auto& table = Table();
  Timer timer{window, id, TimerTicksFor(elapse), GetTickCount(), 1, table.created++};
  auto it = std::find_if(table.timers.begin(), table.timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it != table.timers.end()) {
    *it = timer;
  } else {
    table.timers.push_back(timer);
  }
  // Id 0 is reported as 1, because 0 means failure.
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& timers = Table().timers;
  const auto before = timers.size();
  std::erase_if(timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  return timers.size() != before ? TRUE : FALSE;
}

DWORD GetTickCount() { return HasBackend() ? TheBackend().Now() : 0; }

namespace timers {

bool TakeDue(DWORD now, HWND filter, bool take, MSG& out) {
  Timer* best = nullptr;
  for (Timer& t : Table().timers) {
    if (!AtOrBefore(DueOf(t), now)) continue;
    if (filter && !wm::IsSelfOrDescendant(t.window, filter)) continue;
    if (!best || static_cast<std::int32_t>(DueOf(t) - DueOf(*best)) < 0 ||
        (DueOf(t) == DueOf(*best) && t.order < best->order)) {
      best = &t;
    }
  }
  if (!best) return false;
  out = MSG{best->window, WM_TIMER, best->id, 0, now, {}};
  if (take) {
    // Expiries missed while the message waited fold into this one: re-arm on the first grid point after now.
    const std::int64_t elapsed = static_cast<DWORD>(now - best->start);
    // The division gives a first guess and the loop steps past now. For a one-tick timer started
    // at 0 and now 200, the guess is 3 (165 ms), and the loop stops at 4 (220 ms).
    std::int64_t n = elapsed * kTimerChipHz / (best->ticks * kTimerTickCounts * 1000);
    n = std::max<std::int64_t>(n, best->next);
    while (AtOrBefore(TimerExpiry(best->start, best->ticks, n), now)) ++n;
    best->next = n;
  }
  return true;
}

std::optional<DWORD> NextDue() {
  std::optional<DWORD> due;
  for (const Timer& t : Table().timers) {
    const DWORD d = DueOf(t);
    if (!due || static_cast<std::int32_t>(d - *due) < 0) due = d;
  }
  return due;
}

void KillWindowTimers(HWND window) {
  std::erase_if(Table().timers, [&](const Timer& t) { return t.window == window; });
}

void KillAll() { Table().timers.clear(); }

}  // namespace timers

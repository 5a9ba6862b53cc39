// The posted-message queue, message retrieval in the platform's order, and
// sending and dispatching to window objects.
#include <deque>

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Timers.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

namespace {

struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quitPending = false;
  int quitCode = 0;
  bool quitTaken = false;
  DWORD lastTime = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && !wm::IsSelfOrDescendant(m.hwnd, filter)) return false;
  return InRange(m.message, first, last);
}

bool TakeFrom(std::deque<MSG>& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(*it, filter, first, last)) continue;
    *out = *it;
    if (remove) queue.erase(it);
    return true;
  }
  return false;
}

bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  Queue& q = TheQueue();
  if (TakeFrom(q.posted, out, filter, first, last, remove)) return true;
  if (q.quitPending) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {}};
    if (remove) {
      q.quitPending = false;
      q.quitTaken = true;
    }
    return true;
  }
  if (TakeFrom(q.input, out, filter, first, last, remove)) return true;
  // Backend events are routed one at a time, when they are taken, so that
  // each goes where the focus and the windows are at that moment.
  std::vector<MSG> routed;
  while (wm::RouteNextInput(routed)) {
    for (const MSG& m : routed) q.input.push_back(m);
    routed.clear();
    if (!q.posted.empty() || q.quitPending) return Retrieve(out, filter, first, last, remove);
    if (TakeFrom(q.input, out, filter, first, last, remove)) return true;
  }
  if (InRange(WM_PAINT, first, last) && wm::TakePaint(filter, *out)) {
    out->time = GetTickCount();
    return true;
  }
  if (InRange(WM_TIMER, first, last) && timers::TakeDue(GetTickCount(), filter, remove, *out)) return true;
  return false;
}

void Present() {
  if (HasBackend() && HasScreen()) TheBackend().Present(TheScreen());
}

}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const wm::WindowState* w = wm::Find(window);
  if (!w) return 0;
  if (!w->object) return DefWindowProc(window, message, wParam, lParam);
  return w->object->WindowProc(message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  TheQueue().posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), wm::Manager().pointer});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue& q = TheQueue();
  q.quitPending = true;
  q.quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  if (!Retrieve(msg, window, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
  if (remove & PM_REMOVE) TheQueue().lastTime = msg->time;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
  if (!msg) return FALSE;
  for (;;) {
    if (Retrieve(msg, window, first, last, true)) {
      TheQueue().lastTime = msg->time;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    if (!HasBackend()) {
      // Nothing could ever arrive: end the loop rather than hang.
      *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {}};
      return FALSE;
    }
    // The batch is done: show it, then sleep until input or the next timer.
    Present();
    TheBackend().WaitForEvent(timers::NextDue());
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd || !IsWindow(msg->hwnd)) return 0;
  // Between handlers a bitmap shown directly holds what was last presented of it: a backing
  // that the last handler's changes to the windows or palette undid is settled now, before
  // the next handler draws into the bitmap.
  if (HasScreen()) TheScreen().CheckBacking();
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() { return TheQueue().lastTime; }

bool PumpWaitingMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    DispatchMessage(&msg);
  }
  Present();
  return !TheQueue().quitTaken;
}

bool QuitRequested() { return TheQueue().quitTaken || TheQueue().quitPending; }
int QuitExitCode() { return TheQueue().quitCode; }
std::optional<DWORD> NextTimerDue() { return timers::NextDue(); }

void ResetMessageQueue() { TheQueue() = Queue{}; }

void wm::PurgeMessages(HWND window) {
  Queue& q = TheQueue();
  std::erase_if(q.posted, [&](const MSG& m) { return m.hwnd == window; });
  std::erase_if(q.input, [&](const MSG& m) { return m.hwnd == window; });
}

// The message queue and loop. One thread: sent messages run at once,
// posted ones wait in order. GetMessage takes, in this order, a posted
// message, then input from the backend (routed to its window when taken),
// then WM_PAINT for a window that needs painting, then WM_TIMER for a due
// timer; when there is nothing it shows the screen and lets the backend
// sleep until the next timer is due.
#pragma once

#include <optional>

#include "platform/WinUser.h"

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// FALSE for WM_QUIT. The filter (window and its children, message range) is
// honoured for every kind of message; 0, 0 is every message.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
LRESULT DispatchMessage(const MSG* msg);
// Characters come from the backend as their own events; nothing to translate.
inline BOOL TranslateMessage(const MSG*) { return FALSE; }
DWORD GetMessageTime();

// Loop helpers used by the framework's loops and by test drivers.
// Handles every message that can be had without waiting, then shows the
// screen. FALSE when WM_QUIT was taken (it stays recorded, see QuitRequested).
bool PumpWaitingMessages();
// Whether WM_QUIT has been taken from the queue, and its exit code.
bool QuitRequested();
int QuitExitCode();
// The earliest tick at which a timer falls due, if any timer runs.
std::optional<DWORD> NextTimerDue();
// Forgets every queued message and the quit request (test set-up).
void ResetMessageQueue();

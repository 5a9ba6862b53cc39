// Whether the desktop has a window manager that takes the full-screen state.
#pragma once

// On X11, SDL asks the window manager for full-screen and then waits up to
// 100 ms for it to move the window; with no window manager (a plain X server,
// as in CI) nothing answers and the whole wait is lost. Other drivers always
// have a compositor that answers, so they count as having one.
bool WindowManagerTakesFullScreen();

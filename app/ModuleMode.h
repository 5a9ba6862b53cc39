// The saver as a module of a screen-saver daemon: the scene runs in the
// daemon's window until the backend ends the loop (a signal, the window
// gone), and starts again at the new size whenever that window is resized.
#pragma once

#include "app/SaverApp.h"

// Runs the saver through the application's own run-mode dispatch; returns the exit status.
int RunModuleMode(CSaverApp& app);

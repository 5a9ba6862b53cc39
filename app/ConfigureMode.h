// Configure mode: the configuration dialog, run modally as the application's
// main window, and its save step after OK.
#pragma once

class CWinApp;

// Returns the dialog's result. The program's quit request, which the dialog's
// end makes as the main window's, waits until the save step is done and
// carries the exit status: kSettingsNotWrittenStatus when a write failed.
int RunConfigureMode(CWinApp& app);

inline constexpr int kSettingsNotWrittenStatus = 1;

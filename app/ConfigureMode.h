// Configure mode: the configuration dialog, run modally as the application's
// main window, and its save step after OK.
#pragma once

class CWinApp;

// Returns the dialog's result (IDOK after a saved OK).
int RunConfigureMode(CWinApp& app);

// Run mode's saver window, for every program's entry point.
#pragma once

class CMainFrame;

// A new saver window, or null when it could not set itself up: it has then
// withdrawn its running notice, and why is said on standard error.
CMainFrame* CreateSaverWindow();

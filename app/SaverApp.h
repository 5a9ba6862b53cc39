// The application object: names the settings file, sets the dialog colours
// and starts configure mode or run mode from the first two characters of
// the command line.
#pragma once

#include "platform/WinApp.h"

enum class StartMode { None, Configure, Run };

// Only the first two characters count: '-' or '/' then 'c' configures;
// '-' or '/' then 'p' or 's', or any character then 'P' or 'S', runs.
StartMode StartModeOf(const char* commandLine);

inline constexpr const char* kConfigureCaption = "Configure Screen Saver";

class CSaverApp : public CWinApp {
 public:
  CSaverApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override;
  // Closes the main window (the saver's way to end itself).
  void OnAppExit();

 protected:
  // Configure mode: the configuration dialog, its settings saved after OK.
  virtual void RunConfigure();
  // Run mode: the saver window, created hidden; null when there is none.
  virtual CWnd* CreateSaverWindow() { return nullptr; }
};

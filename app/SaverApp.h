// The application object: names the settings file, sets the dialog colours
// and dispatches on the command line to the configuration dialog or the
// full-screen saver window.
#pragma once

#include <functional>

#include "platform/WinApp.h"

class CSaverApp : public CWinApp {
 public:
  // Run mode: makes the saver window (created, not yet shown); null when it cannot be made.
  using SaverWindowFactory = std::function<CWnd*()>;
  // Configure mode: runs the configuration dialog modally with the application
  // (its main window is the dialog meanwhile) and, after OK, its save step; returns the dialog's result.
  using ConfigureRunner = std::function<int(CWinApp&)>;

  CSaverApp() = default;
  void SetModes(SaverWindowFactory createSaverWindow, ConfigureRunner runConfiguration) {
    m_createSaverWindow = std::move(createSaverWindow);
    m_runConfiguration = std::move(runConfiguration);
  }

  BOOL InitInstance() override;
  // Closes the main window (WM_CLOSE, sent) and returns when it has been handled.
  void OnAppExit();

 protected:
  const MessageMapBase* GetMessageMap() const override;

 private:
  SaverWindowFactory m_createSaverWindow;
  ConfigureRunner m_runConfiguration;
};

inline constexpr const char* kConfigureTitle = "Configure Screen Saver";

// The Windows change-password mode (/a): the change-password dialog on its own,
// with the same settings file and dialog look as the application's other modes.
#pragma once

#include "platform/WinApp.h"

class CChangePasswordApp : public CWinApp {
 public:
  // Runs the dialog modally and ends: the password is written by the dialog's OK.
  BOOL InitInstance() override;
};

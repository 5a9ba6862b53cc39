// The About box: the program's icon, name, version and a few lines about it.
#pragma once

#include "platform/dialogs/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
};

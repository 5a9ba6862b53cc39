// The framework's message box as a modal dialog of our own: the
// application's title as caption, an exclamation icon, the text and one OK
// button, over the window that shows it.
#pragma once

#include <string>

#include "platform/dialogs/Dialog.h"

class CMessageBoxDialog : public CDialog {
 public:
  explicit CMessageBoxDialog(const std::string& text, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The template laid out for a text: exposed for tests of the layout.
  static DialogTemplate TemplateFor(const std::string& text, const std::string& caption);
};

// Makes AfxMessageBox show CMessageBoxDialog.
void InstallDialogMessageBox();

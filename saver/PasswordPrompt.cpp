#include "saver/PasswordPrompt.h"

#include <utility>

#include "ui/PasswordDlg.h"

namespace {

// The program's prompt: the password dialog, with no parent.
class PasswordDialogPrompt : public CSaverPrompt {
 public:
  int DoModal() override { return static_cast<int>(m_dlg.DoModal()); }

 private:
  CPasswordDlg m_dlg{nullptr};
};

PasswordPromptFactory& Factory() {
  static PasswordPromptFactory factory;
  return factory;
}
}  // namespace

void SetPasswordPromptFactory(PasswordPromptFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CSaverPrompt> MakePasswordPrompt() {
  if (Factory()) return Factory()();
  return std::make_unique<PasswordDialogPrompt>();
}

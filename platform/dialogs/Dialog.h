// Dialog boxes: a window made from a dialog template, its controls in
// template order (which is the tab order), a modal run that disables the
// owner while the rest of the program keeps its timers and paints, the
// dialog manager's keyboard interface and data exchange with the controls.
// The dialog draws its own frame, caption and every control.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Afx.h"
#include "platform/DialogTemplate.h"
#include "platform/Window.h"
#include "platform/dialogs/ControlPainter.h"
#include "platform/dialogs/DialogUnits.h"

class CDataExchange;
class CDialogControl;

class CDialog : public CWnd {
 public:
  // The template of the program's resources with this id.
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  // A template made by the program itself (message boxes).
  explicit CDialog(DialogTemplate tmpl, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog: IDOK, IDCANCEL or what EndDialog was given; -1 when it cannot be created.
  virtual int DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  // TRUE: controls to data, with validation; FALSE: data to controls. FALSE when a check refused.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The first checked button from firstId to lastId, 0 when none is.
  int GetCheckedRadioButton(int firstId, int lastId) const;
  UINT IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, UINT check);
  int GetDlgItemText(int id, char* buffer, int size) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemText(int id, const char* text);
  // Gives the focus to a control as the dialog manager does: an edit gets its whole text selected.
  void GotoDlgCtrl(CWnd* control);

  // --- The dialog manager, for the controls ---
  // Navigation and command keys (Tab, arrows in a group, Enter, Escape,
  // mnemonics): true when the key was the dialog's.
  bool HandleDialogKey(HWND from, UINT message, UINT key);
  CDialogControl* ControlOf(HWND control) const;
  CDialogControl* ControlById(int id) const;
  const std::vector<std::unique_ptr<CDialogControl>>& Controls() const { return m_controls; }
  // The radio buttons of the group that holds this control, in template order.
  std::vector<CDialogControl*> GroupOf(const CDialogControl& control) const;
  const ControlPainter& Painter() const { return m_painter; }
  const DialogUnits& Units() const { return m_units; }
  // The push button Enter presses now: the focused push button, else the template's default.
  CDialogControl* CurrentDefaultButton() const;
  // The control repaints: the dialog draws it again.
  void RedrawControl(const CDialogControl& control);
  const DialogTemplate* Template() const { return m_template; }
  void NoteFocus(HWND control) { m_lastFocus = control; }
  CWnd* m_pParentWnd = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const MessageMapBase* GetMessageMap() const override;

 private:
  bool CreateDialogWindow(HWND owner);
  void Paint();
  void MoveFocus(bool forward);
  void MoveInGroup(CDialogControl& from, bool forward);
  bool Mnemonic(HWND from, char key);
  void FocusFirstControl();

  std::optional<DialogTemplate> m_ownTemplate;
  const DialogTemplate* m_template = nullptr;
  UINT m_templateId = 0;
  std::vector<std::unique_ptr<CDialogControl>> m_controls;
  ControlPainter m_painter;
  DialogUnits m_units;
  HWND m_lastFocus = nullptr;
  bool m_active = false;
};

// The owner a dialog without a parent gets: the active window of the program, else the main window.
CWnd* DialogOwnerFor(CWnd* parent, const CWnd* dialog);

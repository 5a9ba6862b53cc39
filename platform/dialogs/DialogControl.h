// One control of a dialog: a child window with the template's id, style and
// text. Keys reach the dialog manager first; the dialog paints the control
// through Paint whenever it draws itself.
#pragma once

#include <string>

#include "platform/Canvas.h"
#include "platform/DialogTemplate.h"
#include "platform/Window.h"

class CDialog;
class ControlPainter;

class CDialogControl : public CWnd {
 public:
  enum class Kind { PushButton, CheckBox, RadioButton, GroupBox, Text, Icon, Edit };

  CDialogControl(CDialog& dialog, Kind kind, const DialogItemTemplate& item);
  // Creates the child window at rect (dialog client pixels).
  bool Create(const RECT& rect);

  Kind GetKind() const { return m_kind; }
  const DialogItemTemplate& Item() const { return m_item; }
  bool StartsGroup() const { return (m_item.style & WS_GROUP) != 0; }
  bool IsTabStop() const { return (m_item.style & WS_TABSTOP) != 0; }
  // Buttons and edits take the focus; statics and group boxes never do.
  bool TakesFocus() const;
  // Enabled and visible: the keyboard may go there.
  bool Reachable() const;
  RECT Rect() const;  // in the dialog's client pixels
  std::string Label() const { return WindowTitle(m_hWnd); }

  virtual void Paint(Canvas8& canvas, const RECT& rect, const ControlPainter& painter, bool focused) = 0;
  // What a mnemonic or the space bar does to it: buttons are clicked.
  virtual void Activate() {}
  // Check state of buttons (0 or 1); 0 for other controls.
  virtual UINT GetCheck() const { return 0; }
  virtual void SetCheck(UINT) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Keys the dialog manager left to the control; true when taken.
  virtual bool OnKey(UINT message, UINT key) {
    (void)message;
    (void)key;
    return false;
  }
  virtual void OnMouse(UINT message, POINT point) {
    (void)message;
    (void)point;
  }
  virtual void OnFocusChange(bool gained) { (void)gained; }
  void Redraw();
  CDialog& Dialog() const { return m_dialog; }

 private:
  CDialog& m_dialog;
  Kind m_kind;
  DialogItemTemplate m_item;
};

// Button controls: push buttons (the default one drawn with the thicker
// border), automatic check boxes, automatic radio buttons and group boxes.
// A click, the space bar or a mnemonic presses them and tells the dialog
// with WM_COMMAND carrying the button's id.
#pragma once

#include "platform/dialogs/DialogControl.h"

class CButtonControl : public CDialogControl {
 public:
  CButtonControl(CDialog& dialog, const DialogItemTemplate& item);
  static Kind KindOf(DWORD style);

  void Paint(Canvas8& canvas, const RECT& rect, const ControlPainter& painter, bool focused) override;
  void Activate() override;
  UINT GetCheck() const override { return m_checked ? 1 : 0; }
  void SetCheck(UINT check) override;
  bool IsDefaultStyle() const { return (Item().style & 0x0F) == BS_DEFPUSHBUTTON; }

 protected:
  bool OnKey(UINT message, UINT key) override;
  void OnMouse(UINT message, POINT point) override;
  void OnFocusChange(bool gained) override;

 private:
  void SetPressed(bool pressed);
  bool m_checked = false;
  bool m_pressed = false;
  bool m_tracking = false;  // the left button went down on us
};

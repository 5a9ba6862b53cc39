// A single-line edit control over EditModel: typing, caret and selection
// keys, password style and horizontal scrolling as its style asks. The
// window text always holds the model's text.
#pragma once

#include "platform/dialogs/DialogControl.h"
#include "platform/dialogs/EditModel.h"

class CEditControl : public CDialogControl {
 public:
  CEditControl(CDialog& dialog, const DialogItemTemplate& item);

  void Paint(Canvas8& canvas, const RECT& rect, const ControlPainter& painter, bool focused) override;
  const EditModel& Model() const { return m_model; }
  void SetSel(int start, int end);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnKey(UINT message, UINT key) override;
  void OnMouse(UINT message, POINT point) override;

 private:
  void Layout();
  void Changed();  // after the model's text may have changed
  int PositionAt(int x) const;
  EditModel m_model;
  int m_layoutWidth = -1;
  bool m_selecting = false;
};

// Static controls: text (left aligned or centred, '&' mnemonics underlined,
// greyed when disabled) and icons named "#id" after their icon resource.
#pragma once

#include "platform/dialogs/DialogControl.h"

class CStaticControl : public CDialogControl {
 public:
  CStaticControl(CDialog& dialog, const DialogItemTemplate& item);
  void Paint(Canvas8& canvas, const RECT& rect, const ControlPainter& painter, bool focused) override;
};

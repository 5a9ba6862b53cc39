/*
 * Paints static controls, whose kind is settled at construction from the style's type bits. Paint
 * then reads the label either as an icon name or as text; centred text is placed here and other
 * text is left to the painter.
 */
#include "platform/dialogs/StaticControl.h"

#include <cstdlib>

#include "platform/dialogs/ControlPainter.h"
#include "platform/dialogs/Font.h"
#include "platform/dialogs/IconPicture.h"
#include "platform/dialogs/Mnemonic.h"

namespace {
// The type is a number in these bits, not a set of flags, so it is masked and compared whole.
constexpr DWORD kStaticTypeMask = 0x0F;
}

CStaticControl::CStaticControl(CDialog& dialog, const DialogItemTemplate& item)
    : CDialogControl(dialog, (item.style & kStaticTypeMask) == SS_ICON ? Kind::Icon : Kind::Text, item) {}

void CStaticControl::Paint(Canvas8& canvas, const RECT& r, const ControlPainter& painter, bool) {
  const std::string label = Label();
  if (GetKind() == Kind::Icon) {
    if (label == "!") {
      painter.ExclamationIcon(canvas, r.left, r.top);
    } else if (label.size() > 1 && label[0] == '#') {
      DrawIconResource(canvas, r.left, r.top, std::atoi(label.c_str() + 1));
    }
    return;
  }
  const bool enabled = IsWindowEnabled() != FALSE;
  if ((Item().style & kStaticTypeMask) == SS_CENTER) {
    const Font& font = painter.TextFont();
    const MnemonicText text = ParseMnemonic(label);
    const int width = font.TextWidth(text.text);
    // The width is that of the parsed text, without '&' prefixes. Text of 60 pixels in a width of
    // 40 starts 10 pixels left of the rectangle.
    const int x = r.left + ((r.right - r.left) - width) / 2;
    font.DrawLabel(canvas, x, r.top, text, enabled ? StaticIndex::kBlack : StaticIndex::kDarkGrey);
    return;
  }
  painter.StaticText(canvas, r, label, enabled);
}

// Every label of the program's dialogs fits the rectangle its template gives
// it, in the face we draw with: nothing is cut off at a control's edge.
#include <gtest/gtest.h>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/Font.h"
#include "platform/dialogs/Mnemonic.h"
#include "res/DialogTemplates.h"

namespace {

// Room a check box or radio button keeps left of its text: the 13-pixel box and a gap.
constexpr int kButtonMarkWidth = 16;

bool IsSingleLineLabel(const DialogItemTemplate& item) {
  if (item.text.empty()) return false;
  if (item.className == "STATIC") return (item.style & 0xF) != SS_ICON;
  if (item.className == "BUTTON") {
    const DWORD kind = item.style & 0xF;
    return kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON;
  }
  return false;
}

TEST(DialogLayoutFit, EveryCheckRadioAndStaticLabelFitsItsRectangle) {
  const Font& font = Font::Dialog();
  const DialogUnits units(BaseUnitsOf(font));
  int checked = 0;
  for (const auto& [id, tmpl] : ProgramDialogTemplates()) {
    for (const DialogItemTemplate& item : tmpl.items) {
      if (!IsSingleLineLabel(item)) continue;
      const int room = units.ToPixelsX(item.cx) - (item.className == "BUTTON" ? kButtonMarkWidth : 0);
      const int lines = std::max(1, units.ToPixelsY(item.cy) / font.Height());
      const int needed = font.TextWidth(ParseMnemonic(item.text).text);
      EXPECT_LE(needed, room * lines) << "dialog " << id << ": \"" << item.text << "\" needs " << needed
                                      << " px, has " << room << " px on " << lines << " line(s)";
      ++checked;
    }
  }
  EXPECT_GT(checked, 15);
}

}  // namespace

/*
 * Lays out a message box for a given text and runs it as a modal dialog. The template is computed
 * before the base class is constructed, by measuring the text in pixels with the dialog font and
 * converting to dialog units, so the dialog grows with its text. Message boxes arrive here only
 * once InstallDialogMessageBox has registered its handler.
 */
#include "platform/dialogs/MessageBoxDialog.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/dialogs/Font.h"
#include "platform/dialogs/TextLayout.h"

namespace {

constexpr int kMargin = 8;         // dialog units
constexpr int kIconUnitsX = 21;    // 32 pixels across at the dialog font's base units
constexpr int kIconUnitsY = 20;
constexpr int kTextLeft = kMargin + kIconUnitsX + 8;
constexpr int kMaxTextUnits = 220;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 14;
// The icon static of a message box names the exclamation mark instead of a resource.
constexpr const char* kExclamationIcon = "!";

std::string Caption() {
  if (const CWinApp* app = AfxGetApp(); app && app->m_pszAppName && *app->m_pszAppName) return app->m_pszAppName;
  return LoadString(57344).value_or("Screen Saver");
}

}  // namespace

DialogTemplate CMessageBoxDialog::TemplateFor(const std::string& text, const std::string& caption) {
  const Font& font = Font::Dialog();
  const DialogUnits units(BaseUnitsOf(font));
  const int base = units.Base().x;
  const int textPixels = font.TextWidth(text);
  const int widest = units.ToPixelsX(kMaxTextUnits);
  const int lineCount = std::max<int>(1, static_cast<int>(WrapLines(font, text, std::min(textPixels, widest)).size()));
  // A base width is 4 horizontal units, so pixels are converted with rounding up, plus 2 spare
  // units. With a base of 6, 100 pixels give 405 / 6 = 67, then 69 units.
  const int textUnits = std::min(kMaxTextUnits, (textPixels * 4 + base - 1) / base + 2);
  const int lineUnits = (font.Height() * 8 + units.Base().y - 1) / units.Base().y;
  const int textHeight = lineCount * lineUnits;
  // Text shorter than the icon is centred beside it: a height of 8 starts at 8 + (20 - 8) / 2 =
  // 14. Taller text starts at the margin.
  const int textTop = kMargin + std::max(0, (kIconUnitsY - textHeight) / 2);
  const int cx = std::max(kTextLeft + textUnits + kMargin, 2 * kMargin + kButtonWidth);
  // The button goes below whichever reaches lower, icon or text. For one line of height 8 the icon
  // ends at 28, so the button is at 34 and the dialog is 54 high.
  const int buttonTop = std::max(kMargin + kIconUnitsY, textTop + textHeight) + 6;
  const int cy = buttonTop + kButtonHeight + 6;

  DialogTemplate t{DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, static_cast<std::int16_t>(cx),
                   static_cast<std::int16_t>(cy), caption, "MS Sans Serif", 8, {}};
  const DWORD child = WS_CHILD | WS_VISIBLE;
  t.items = {
      {-1, "STATIC", child | SS_ICON, kExclamationIcon, kMargin, kMargin, kIconUnitsX, kIconUnitsY},
      {-1, "STATIC", child | SS_LEFT, text, kTextLeft, static_cast<std::int16_t>(textTop),
       static_cast<std::int16_t>(textUnits), static_cast<std::int16_t>(textHeight)},
      {IDOK, "BUTTON", child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK",
       static_cast<std::int16_t>((cx - kButtonWidth) / 2), static_cast<std::int16_t>(buttonTop), kButtonWidth,
       kButtonHeight},
  };
  return t;
}

CMessageBoxDialog::CMessageBoxDialog(const std::string& text, CWnd* parent)
    : CDialog(TemplateFor(text, Caption()), parent) {}

BOOL CMessageBoxDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

void InstallDialogMessageBox() {
  // The type flags are ignored and the result is IDOK however the dialog was closed.
  SetMessageBoxHandler([](const char* text, UINT) {
    CMessageBoxDialog box(text ? text : "");
    box.DoModal();
    return IDOK;
  });
}

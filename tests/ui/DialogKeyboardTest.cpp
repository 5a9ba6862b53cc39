// The dialog manager's keyboard on the program's dialogs: tab order,
// label mnemonics, Enter and Escape; and a picture of the configuration
// dialog left in the build folder.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "../platform/dialogs/PngWriter.h"
#include "DialogTestSupport.h"
#include "platform/Screen.h"
#include "ui/ChangePasswordDlg.h"
#include "ui/ConfigDlg.h"
#include "ui/PasswordScrambler.h"

namespace {

class DialogKeyboardTest : public DialogTest {};

TEST_F(DialogKeyboardTest, TabAndShiftTabVisitTheTabStopsInTemplateOrder) {
  CConfigDlg dlg;
  std::vector<int> forward, backward;
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 11; ++i) {
    steps.push_back([&] {
      forward.push_back(FocusId());
      session->Key(VK_TAB);
    });
  }
  for (int i = 0; i < 3; ++i) {
    steps.push_back([&] {
      ShiftTab();
    });
    steps.push_back([&] { backward.push_back(FocusId()); });
  }
  steps.push_back(Keys({VK_ESCAPE}));
  Script(std::move(steps));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(forward, (std::vector<int>{108, 102, 106, 1010, 1011, 1013, 1014, 1015, 1016, 1029, 108}));
  // The last forward step left the focus on 102.
  EXPECT_EQ(backward, (std::vector<int>{108, 1029, 1016}));
}

TEST_F(DialogKeyboardTest, LabelMnemonicsMoveToTheFieldAfterTheLabel) {
  std::string sun = "Sun";
  ScramblePassword(sun);
  Store("Password", sun.c_str());
  CChangePasswordDlg dlg;
  std::vector<int> focus;
  auto note = [&] { focus.push_back(FocusId()); };
  Script({note, [&] { session->AltKey('R'); }, note, [&] { session->AltKey('N'); }, note,
          [&] { session->AltKey('O'); }, note, Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // "&Old Password:" follows its edit in the template, so its mnemonic reaches the next field, 105.
  EXPECT_EQ(focus, (std::vector<int>{104, 106, 105, 105}));
}

// Alt+letter as a desktop delivers it: the key with Alt, and then its
// character, which carries no Alt of its own.
struct AltLetter {
  const char* name;
  bool configuration;  // else the change-password dialog, with no stored password
  std::vector<UINT> keysBefore;
  std::string typedBefore;
  UINT vk;
  int edit;              // the focused edit, whose text must not change
  std::string editText;  // what it holds
  int checkedAfter;      // a check box the mnemonic ticks, or 0
  int focusAfter;
};
void PrintTo(const AltLetter& c, std::ostream* os) { *os << c.name; }

class AltLetterTest : public DialogKeyboardTest, public ::testing::WithParamInterface<AltLetter> {};

TEST_P(AltLetterTest, SelectsItsControlAndTypesNothing) {
  const AltLetter& c = GetParam();
  std::unique_ptr<CDialog> dlg;
  if (c.configuration) {
    dlg = std::make_unique<CConfigDlg>();
  } else {
    dlg = std::make_unique<CChangePasswordDlg>();
  }
  int focusBefore = 0, focusAfter = 0;
  std::string text;
  bool checked = false;
  Script({Keys(c.keysBefore), Typing(c.typedBefore),
          [&] {
            focusBefore = FocusId();
            session->KeyDown(c.vk, true);
            session->Char(static_cast<std::uint8_t>(std::tolower(static_cast<int>(c.vk))));
            session->KeyUp(c.vk, true);
          },
          [&] {
            text = Text(*dlg, c.edit);
            focusAfter = FocusId();
            if (c.checkedAfter) checked = dlg->IsDlgButtonChecked(c.checkedAfter) == 1u;
          },
          Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(focusBefore, c.edit);
  EXPECT_EQ(text, c.editText);
  EXPECT_EQ(focusAfter, c.focusAfter);
  if (c.checkedAfter) {
    EXPECT_TRUE(checked);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, AltLetterTest,
    ::testing::Values(AltLetter{"PasswordProtectedFromTheStarCount", true, {VK_TAB}, "", 'P', 102, "70", 108, 108},
                      AltLetter{"SoundFromTheStarCount", true, {VK_TAB}, "", 'O', 102, "70", 0, 106},
                      AltLetter{"NoMnemonicInNewPassword", false, {}, "ab", 'S', 105, "ab", 0, 105},
                      AltLetter{"RetypeFromNewPassword", false, {}, "ab", 'R', 105, "ab", 0, 106}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+Alt is how AltGr reaches a program: its characters are text, not mnemonics.
TEST_F(DialogKeyboardTest, CharactersTypedWithCtrlAndAltAreText) {
  CChangePasswordDlg dlg;
  std::string text;
  Script({[&] {
            InputEvent down{InputEvent::Kind::KeyDown};
            down.vk = 'Q';
            down.alt = down.ctrl = true;
            session->Inject(down);
            session->Char('@');
            InputEvent up = down;
            up.kind = InputEvent::Kind::KeyUp;
            session->Inject(up);
          },
          [&] { text = Text(dlg, 105); }, Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(text, "@");
}

TEST_F(DialogKeyboardTest, ConfigurationDialogPicture) {
  CConfigDlg dlg;
  bool written = false;
  Script({[&] {
            const PaletteScreen& screen = TheScreen();
            written = WriteStaticColourPng(std::string(ZUMBLY_BINARY_DIR) + "/configure-dialog.png",
                                           screen.Row(0), screen.Width(), screen.Width(), screen.Height());
            // The dialog's ground is the light grey of the static colours.
            RECT r;
            ::GetWindowRect(dlg.m_hWnd, &r);
            EXPECT_EQ(screen.At(r.left + 10, r.bottom - 10), 7);
          },
          Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(written);
}

}  // namespace

// The dialog manager's keyboard on the program's dialogs: tab order,
// label mnemonics, Enter and Escape; and a picture of the configuration
// dialog left in the build folder.
#include <string>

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

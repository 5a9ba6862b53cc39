// The configuration dialog driven from the keyboard: what it shows, what
// it refuses, what it saves and what Cancel leaves alone.
#include <string>

#include "DialogTestSupport.h"
#include "ui/ConfigDlg.h"
#include "ui/PasswordScrambler.h"

namespace {

// Plays keys and clicks to the configuration dialog and checks what it shows, refuses and saves.
// DoModal runs the queued Script steps and validates the entries on OK; the settings reach the
// file when the test calls SaveSettings afterwards, so a refused or cancelled dialog leaves none
// of them there. The password is the exception, as the nested dialog writes it at once. Steps
// sample the open window into locals or check it on the spot, while stored values and collected
// messages are checked after the dialog has closed.
constexpr int kStars = 102, kDelay = 1029, kSound = 106, kProtect = 108, kSetPassword = 109;

class ConfigDlgTest : public DialogTest {};

TEST_F(ConfigDlgTest, NoSettingsFileShowsTheDefaultsAndSetPasswordFollowsAfterTheFirstTick) {
  CConfigDlg dlg;
  // Each starts as the opposite of the value expected, so a sample that was never taken fails.
  bool enabledBeforeTick = false, enabledAfterTick = true;
  // Scheduled for the present moment, so it sees the dialog as it opens, before the first Script
  // step. At that point Set Password is still enabled although the protect box is unticked.
  session->At(session->Now(), [&] {
    EXPECT_EQ(Text(dlg, kStars), "70");
    EXPECT_EQ(Text(dlg, kDelay), "1");
    EXPECT_EQ(dlg.IsDlgButtonChecked(kSound), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kProtect), 0u);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1010, 1013), 1010);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1014, 1016), 1014);
    EXPECT_NE(FindWindow(nullptr, "Configure Screen Saver"), nullptr);
    enabledBeforeTick = IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, kSetPassword));
  });
  Script({[&] { enabledAfterTick = IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, kSetPassword)); }, Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(enabledBeforeTick);
  EXPECT_FALSE(enabledAfterTick);
  EXPECT_FALSE(IniText().has_value());
}

struct Refusal {
  const char* name;
  // Has to be kStars or kDelay: the script reaches the stars field with Tab and treats any other
  // id as the delay field.
  int field;
  const char* typed;
  const char* message;
};

class ConfigRefusalTest : public DialogTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ConfigRefusalTest, RefusedEntryKeepsTheDialogOpenWithTheFieldSelected) {
  const Refusal& c = GetParam();
  CConfigDlg dlg;
  bool open = false, selected = false;
  int focus = 0;
  std::string kept;
  // Focus starts on the protect box; one Tab reaches the stars field, Shift+Tab the delay field
  // (the stars field does not scroll: what does not fit in it cannot be typed, so longer texts go to the delay field).
  Script({[&] {
            if (c.field == kStars) {
              session->Key(VK_TAB);
            } else {
              ShiftTab();
            }
          },
          [&] {
            session->Key(VK_BACK);  // the whole text is selected on tabbing in
            session->Type(c.typed);
          },
          Keys({VK_RETURN}),          // OK: the refusal's message box opens
          Keys({VK_RETURN}),          // its OK
          [&] {
            open = IsWindow(dlg.m_hWnd);
            focus = FocusId();
            selected = WholeTextSelected(dlg, c.field);
            kept = Text(dlg, c.field);
          },
          Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  EXPECT_TRUE(open);
  EXPECT_EQ(focus, c.field);
  EXPECT_TRUE(selected);
  // The refused text is left as typed, not cleared or corrected; being selected, it is replaced by
  // the next key.
  EXPECT_EQ(kept, c.typed);
  EXPECT_FALSE(IniText().has_value());
}

// The number rows sit just outside the limits, 20 to 90 for stars and 1 to 100 for the delay. "-5"
// gets the message for text that is no integer, not the range message, and "45x" is refused whole
// instead of being read as 45.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConfigRefusalTest,
    ::testing::Values(Refusal{"Stars19", kStars, "19", "Please enter an integer between 20 and 90."},
                      Refusal{"Stars91", kStars, "91", "Please enter an integer between 20 and 90."},
                      Refusal{"Delay0", kDelay, "0", "Please enter an integer between 1 and 100."},
                      Refusal{"Delay101", kDelay, "101", "Please enter an integer between 1 and 100."},
                      Refusal{"Letters", kDelay, "abc", "Please enter an integer."},
                      Refusal{"Negative", kDelay, "-5", "Please enter an integer."},
                      Refusal{"TrailingLetter", kDelay, "45x", "Please enter an integer."},
                      Refusal{"Empty", kStars, "", "Please enter an integer."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigDlgTest, BlanksAroundANumberAreAcceptedAndOkSavesTheSixKeysInOrder) {
  CConfigDlg dlg;
  // The focus starts on the protect box, the first tab stop, so Shift+Tab wraps round to the delay
  // field, the last one.
  Script({[&] { ShiftTab(); }, [&] {
            session->Key(VK_BACK);
            session->Type(" 45 ");
          },
          Keys({VK_RETURN})});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // OK has already stored the parsed number in the member, before SaveSettings runs.
  EXPECT_EQ(dlg.m_nDelay, 45);
  dlg.SaveSettings();
  EXPECT_TRUE(Messages().empty());
  // A new file holds the keys in the order of their first writes.
  std::string lines;
  // Carriage returns are dropped so that the expected text can use plain newlines. A missing file
  // reads as empty and fails the comparison.
  for (char ch : IniText().value_or("")) {
    if (ch != '\r') lines += ch;
  }
  // Type and NumBalls are saved as the id of the chosen radio button. Fields that were not touched
  // are written too, with their defaults.
  EXPECT_EQ(lines, "[Animate]\nType=1010\nNumStars=70\nSound=1\nNumBalls=1014\nADelay=45\nProtect=0\n");
}

TEST_F(ConfigDlgTest, SetPasswordFollowsTheProtectBox) {
  CConfigDlg dlg;
  std::vector<bool> states;
  // A step of its own after each Space, because the button follows the box at the next tick and
  // not at the key itself.
  auto sample = [&] { states.push_back(IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, kSetPassword)) != FALSE); };
  Script({sample, Keys({VK_SPACE}), sample, Keys({VK_SPACE}), sample, Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
}

TEST_F(ConfigDlgTest, ArrowKeysChooseWithinARadioGroupAndOkSavesTheChoice) {
  CConfigDlg dlg;
  // Tab order: protect, stars, sound, Normal, Fast, Fastest, 8, 16, 32, delay.
  Script({Keys({VK_TAB, VK_TAB, VK_TAB}), Keys({VK_RIGHT, VK_RIGHT}), [&] {
            // Three Tabs lead from protect over stars and sound to 1010, and two Rights over 1011
            // to 1013. No button has the id 1012.
            EXPECT_EQ(FocusId(), 1013);
            EXPECT_EQ(dlg.GetCheckedRadioButton(1010, 1013), 1013);
          },
          Keys({VK_RIGHT}),  // wraps round inside the group
          Keys({VK_TAB, VK_TAB, VK_TAB, VK_DOWN}), Keys({VK_RETURN})});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.SaveSettings();
  // The third Right wrapped from 1013 back to 1010.
  EXPECT_EQ(Stored("Type"), "1010");
  // From 1010 three Tabs pass 1011 and 1013 and reach 1014, where Down moves the choice to 1015.
  EXPECT_EQ(Stored("NumBalls"), "1015");
}

TEST_F(ConfigDlgTest, StoredTypeWithoutAButtonSelectsNoneAndSavesZero) {
  // 1012 lies inside its group's range without a button, while 7 lies outside the range; both
  // leave the group without a choice.
  Store("Type", "1012");
  Store("NumBalls", "7");
  CConfigDlg dlg;
  Script({[&] {
            EXPECT_EQ(dlg.GetCheckedRadioButton(1010, 1013), 0);
            EXPECT_EQ(dlg.GetCheckedRadioButton(1014, 1016), 0);
          },
          Keys({VK_RETURN})});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.SaveSettings();
  // With no button chosen the value is 0, and saving overwrites the stored 1012 with it.
  EXPECT_EQ(Stored("Type"), "0");
  EXPECT_EQ(Stored("NumBalls"), "0");
}

TEST_F(ConfigDlgTest, FlagOutsideZeroToTwoShowsUntickedAndSavesZero) {
  // A Windows check box knows the states 0, 1 and 2, so 5 is none of them and the box stays
  // unticked.
  Store("Sound", "5");
  Store("Protect", "5");
  CConfigDlg dlg;
  Script({[&] {
            EXPECT_EQ(dlg.IsDlgButtonChecked(kSound), 0u);
            EXPECT_EQ(dlg.IsDlgButtonChecked(kProtect), 0u);
          },
          Keys({VK_RETURN})});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.SaveSettings();
  EXPECT_EQ(Stored("Sound"), "0");
  EXPECT_EQ(Stored("Protect"), "0");
}

TEST_F(ConfigDlgTest, CancelWritesNothingButAPasswordSetMeanwhileStays) {
  CConfigDlg dlg;
  Script({Keys({VK_SPACE}),  // tick protection; Set Password is enabled at the next tick
          [&] { session->AltKey('S'); },  // "&Set Password" opens the change-password dialog
          [&] {
            EXPECT_NE(FindWindow(nullptr, "Change Password"), nullptr);
            EXPECT_FALSE(IsWindowEnabled(dlg.m_hWnd));  // the owner takes no input meanwhile
            // No password is stored, so the typing starts in the new-password field.
            session->Type("Moon");
            session->Key(VK_TAB);
            session->Type("Moon");
          },
          Keys({VK_RETURN}),  // its OK writes the password
          [&] {
            EXPECT_EQ(FindWindow(nullptr, "Change Password"), nullptr);
            // These edits give Cancel something to throw away.
            session->Key(VK_TAB);
            session->Type("33");
            session->Key(VK_TAB);
            session->Key(VK_SPACE);  // sound off
          },
          Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  std::string moon = "Moon";
  ScramblePassword(moon);
  EXPECT_EQ(Stored("Password"), moon);
  // The password has already created the file, so its absence can no longer be the test; each key
  // is looked up instead.
  for (const char* key : {"Type", "NumStars", "Sound", "NumBalls", "ADelay", "Protect"}) {
    EXPECT_FALSE(Stored(key).has_value()) << key;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ConfigDlgTest, WriteFailureStopsAtTheFailingKeyWithOneMessage) {
  // These stored values show later which keys were left alone. Protect is ticked at the start for
  // the same reason, and the first Space unticks it.
  Store("Sound", "1");
  Store("NumBalls", "1015");
  Store("ADelay", "9");
  Store("Protect", "1");
  CConfigDlg dlg;
  Script({Keys({VK_SPACE}), [&] { session->Key(VK_TAB); }, Typing("50"), Keys({VK_TAB, VK_SPACE}),
          Keys({VK_RETURN})});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Reset so that the count covers SaveSettings alone.
  app.writes = 0;
  // The keys are written in the order Type, NumStars, Sound, so the third write is the one that
  // fails.
  app.failingWrite = 3;  // "Sound"
  // Queued before the call, because the message box keeps SaveSettings from returning until a key
  // closes it.
  Script({Keys({VK_RETURN})});  // dismisses the message
  EXPECT_FALSE(dlg.SaveSettings());
  // The failing attempt is counted and no further one follows.
  EXPECT_EQ(app.writes, 3);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to Write to Initialization File"});
  EXPECT_EQ(Stored("Type"), "1010");
  EXPECT_EQ(Stored("NumStars"), "50");
  // The box was unticked in the dialog, so a write that got through would have left 0 here.
  EXPECT_EQ(Stored("Sound"), "1");
  EXPECT_EQ(Stored("NumBalls"), "1015");
  EXPECT_EQ(Stored("ADelay"), "9");
  EXPECT_EQ(Stored("Protect"), "1");
}

TEST_F(ConfigDlgTest, AboutOpensOverTheDialogByMouseAndClosesWithOk) {
  CConfigDlg dlg;
  bool aboutShown = false;
  Script({[&] {
            RECT r;
            ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, 1004), &r);
            // GetWindowRect gives screen coordinates, and the click goes to the middle: edges at
            // 100 and 150 give 125.
            session->Click(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
          },
          [&] {
            aboutShown = FindWindow(nullptr, "About Screen Saver") != nullptr;
            session->Key(VK_RETURN);
          },
          [&] { EXPECT_EQ(FindWindow(nullptr, "About Screen Saver"), nullptr); }, Keys({VK_ESCAPE})});
  // The Return closed just the About box; the configuration dialog stayed open until Escape.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(aboutShown);
}

}  // namespace

// The change-password dialog: the old-password check, the retyped entry,
// the length limit (checked before anything is written), and the write.
#include <string>

#include "DialogTestSupport.h"
#include "ui/ChangePasswordDlg.h"
#include "ui/PasswordScrambler.h"

namespace {

// Drives the change-password dialog with scripted keys and checks the stored password, the message
// boxes and the focus. Script queues the steps first, then DoModal runs them while the dialog is
// open and returns once it closes. What exists just as long as the window, such as the focus or an
// enabled state, is copied into locals by a step and asserted afterwards. The store holds
// passwords in scrambled form, so clear text goes through Scrambled before it is stored or
// compared.
constexpr int kOld = 104, kNew = 105, kRetype = 106, kOldLabel = 100;

// Takes a copy because ScramblePassword changes its argument in place.
std::string Scrambled(std::string clear) {
  ScramblePassword(clear);
  return clear;
}

class ChangePasswordDlgTest : public DialogTest {};

TEST_F(ChangePasswordDlgTest, WithoutStoredPasswordTheOldFieldIsDisabledAndTheNewOneIsWritten) {
  CChangePasswordDlg dlg;
  // Both start as the opposite of what is expected, so a step that never ran cannot pass the test.
  bool oldEnabled = true, labelEnabled = true;
  int focus = 0;
  Script({[&] {
            oldEnabled = IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, kOld));
            labelEnabled = IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, kOldLabel));
            focus = FocusId();
          },
          Typing("Moon"), Keys({VK_TAB}), Typing("Moon"), Keys({VK_RETURN})});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(oldEnabled);
  EXPECT_FALSE(labelEnabled);
  // With the old field disabled the focus starts here, which is why the script types the new
  // password without a Tab first.
  EXPECT_EQ(focus, kNew);
  EXPECT_EQ(Stored("Password"), Scrambled("Moon"));
  EXPECT_TRUE(Messages().empty());
}

struct Refused {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* oldTyped;
  const char* newTyped;
  const char* retyped;
  const char* message;
};

class ChangePasswordRefusalTest : public DialogTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(ChangePasswordRefusalTest, RefusalKeepsTheDialogOpenAndTheStoredPassword) {
  const Refused& c = GetParam();
  // A stored password enables the old field, so the typing starts there. The first Return in the
  // script presses OK, the second closes the message box.
  Store("Password", Scrambled("Sun").c_str());
  CChangePasswordDlg dlg;
  bool open = false;
  Script({Typing(c.oldTyped), Keys({VK_TAB}), Typing(c.newTyped), Keys({VK_TAB}), Typing(c.retyped),
          Keys({VK_RETURN}), Keys({VK_RETURN}), [&] { open = IsWindow(dlg.m_hWnd); }, Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(Stored("Password"), Scrambled("Sun"));
}

// The message box is modal over the dialog; when it ends, the dialog is
// active again with the focus where it was, so the next keys go on there.
TEST_F(ChangePasswordDlgTest, AfterAMessageBoxTheFocusIsBackWhereItWas) {
  CChangePasswordDlg dlg;
  bool dialogActive = false;
  int focusAfter = 0;
  Script({Typing("Moon"), Keys({VK_TAB}), Typing("Mood"), Keys({VK_RETURN}), Keys({VK_RETURN}),
          [&] {
            // The handle is tested first because two null handles would also compare equal.
            dialogActive = dlg.m_hWnd && GetActiveWindow() == dlg.m_hWnd;
            focusAfter = FocusId();
          },
          Keys({VK_BACK}), Typing("n"), Keys({VK_RETURN})});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The new passwords do not match!"});
  EXPECT_TRUE(dialogActive);
  EXPECT_EQ(focusAfter, kRetype);
  // Backspace turns "Mood" into "Moo" and the n makes it "Moon", so the second OK succeeds only if
  // those keys reached the retype field.
  EXPECT_EQ(Stored("Password"), Scrambled("Moon")) << "the keys after the message box went elsewhere";
}

// The last two rows get past the old-password check with "sun" and "SUN" against the stored "Sun":
// that check ignores case. The new entries are compared exactly, so "moon" and "MOON" do not
// match.
INSTANTIATE_TEST_SUITE_P(
    Entries, ChangePasswordRefusalTest,
    ::testing::Values(
        Refused{"WrongOld", "Sum", "Moon", "Moon", "The old password is not correct. Try typing it again."},
        Refused{"MismatchInCase", "sun", "moon", "MOON", "The new passwords do not match!"},
        Refused{"ElevenCharacters", "SUN", "abcdefghijk", "abcdefghijk", "Please enter no more than 10 characters."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangePasswordDlgTest, OverlongEntrySelectsTheFieldItWasRefusedIn) {
  CChangePasswordDlg dlg;
  int focus = 0;
  bool selected = false;
  Script({Typing("abcdefghijk"), Keys({VK_TAB}), Typing("abcdefghijk"), Keys({VK_RETURN}), Keys({VK_RETURN}),
          [&] {
            focus = FocusId();
            selected = WholeTextSelected(dlg, kNew);
          },
          Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // OK was pressed from the retype field, so the refusal itself moved the focus back to the first
  // overlong entry.
  EXPECT_EQ(focus, kNew);
  EXPECT_TRUE(selected);
  EXPECT_FALSE(Stored("Password").has_value());
}

TEST_F(ChangePasswordDlgTest, TenCharactersStoreTheFirstNine) {
  CChangePasswordDlg dlg;
  Script({Typing("abcdefghij"), Keys({VK_TAB}), Typing("abcdefghij"), Keys({VK_RETURN})});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Ten characters pass the length check, but the stored value ends after the ninth.
  EXPECT_EQ(Stored("Password"), Scrambled("abcdefghi"));
}

TEST_F(ChangePasswordDlgTest, WriteFailureIsReportedAndTheDialogStillEnds) {
  // Counts from 1, so the very first write, the password, fails.
  app.failingWrite = 1;
  CChangePasswordDlg dlg;
  Script({Typing("Moon"), Keys({VK_TAB}), Typing("Moon"), Keys({VK_RETURN}), Keys({VK_RETURN})});
  // The second Return closes the failure message, and the dialog ends as after a successful OK.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to Write to Initialization File"});
  EXPECT_FALSE(Stored("Password").has_value());
}

}  // namespace

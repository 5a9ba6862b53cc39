// The password prompt: case-insensitive acceptance, the 9-character reading
// and 10-character limit, the wrong-password message, and the time-out.
#include <string>

#include "DialogTestSupport.h"
#include "ui/PasswordDlg.h"
#include "ui/PasswordScrambler.h"

namespace {

// Drives the prompt through DoModal on the virtual clock and checks how it ends, after how long
// and with which messages. Queued steps copy the state of the open window into locals, because the
// checks come after DoModal has returned. The stored password is written in scrambled form.
constexpr int kEdit = 1001;

class PasswordDlgTest : public DialogTest {
 protected:
  void StorePassword(std::string clear) {
    // Scrambles in place, on the by-value copy, so the caller's text is unchanged.
    ScramblePassword(clear);
    Store("Password", clear.c_str());
  }
};

struct Entry {
  const char* name;
  const char* stored;
  const char* typed;
};

class PromptAcceptsTest : public PasswordDlgTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(PromptAcceptsTest, MatchingEntryEndsThePromptWithOne) {
  StorePassword(GetParam().stored);
  CPasswordDlg dlg;
  bool topmost = false;
  int focus = 0;
  Script({[&] {
            topmost = (GetWindowExStyle(dlg.m_hWnd) & WS_EX_TOPMOST) != 0;
            // Read before any typing, so it shows where the focus is on opening.
            focus = FocusId();
            session->Type(GetParam().typed);
          },
          Keys({VK_RETURN})});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(topmost);
  EXPECT_EQ(focus, kEdit);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(g_strTypedPassword, g_strStoredPassword);
}

// Nine characters are compared: the J of TenCharacters is within the limit but has no effect.
// EmptyStored accepts a bare Return.
INSTANTIATE_TEST_SUITE_P(Entries, PromptAcceptsTest,
                         ::testing::Values(Entry{"SameCase", "Secret", "Secret"},
                                           Entry{"MixedCase", "Secret", "sEcReT"},
                                           Entry{"NineOfTen", "abcdefghi", "abcdefghi"},
                                           Entry{"TenCharacters", "abcdefghi", "ABCDEFGHIJ"},
                                           Entry{"EmptyStored", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordDlgTest, WrongEntryBeepsClearsTheFieldAndDoesNotExtendTheTimeOut) {
  StorePassword("Secret");
  CPasswordDlg dlg;
  const DWORD opened = session->Now();
  // Differs from the expected empty text, so a step that never ran fails the check.
  std::string afterWrong = "unset";
  int focus = 0;
  Script({Typing("Secrets"), Keys({VK_RETURN}), Keys({VK_RETURN}), [&] {
            afterWrong = Text(dlg, kEdit);
            focus = FocusId();
          }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const DWORD ended = session->Now();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The password you typed is not correct. Try typing it again."});
  EXPECT_EQ(session->Beeps(), std::vector<UINT>{0});
  EXPECT_EQ(afterWrong, "");
  EXPECT_EQ(focus, kEdit);
  EXPECT_GT(ended - opened, CPasswordDlg::kTimeoutMs);
  // The wrong entry is sent at 200 ms. A timer restarted then would end at kTimeoutMs + 200 or
  // later and miss this bound.
  EXPECT_LT(ended - opened, CPasswordDlg::kTimeoutMs + 200);
}

TEST_F(PasswordDlgTest, LeftAloneThePromptGivesUpAfterEightSeconds) {
  CPasswordDlg dlg;
  const DWORD opened = session->Now();
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_GT(session->Now() - opened, CPasswordDlg::kTimeoutMs);
  EXPECT_LT(session->Now() - opened, CPasswordDlg::kTimeoutMs + 200);
  EXPECT_EQ(FindWindow(nullptr, "Password please"), nullptr);
}

TEST_F(PasswordDlgTest, ElevenCharactersStopTheTimeOutAndKeepThePromptOpen) {
  StorePassword("abcdefghi");
  CPasswordDlg dlg;
  bool openLater = false, selected = false;
  Script({Typing("abcdefghijk"), Keys({VK_RETURN}), Keys({VK_RETURN})});
  // Far past the time-out. The Escape is needed: with the timer stopped, nothing else would end
  // DoModal.
  session->At(session->Now() + 20000, [&] {
    openLater = IsWindow(dlg.m_hWnd);
    selected = WholeTextSelected(dlg, kEdit);
    session->Key(VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter no more than 10 characters."});
  // Escape and the time-out both give IDCANCEL; this flag tells them apart, since a prompt closed
  // earlier leaves it false.
  EXPECT_TRUE(openLater);
  EXPECT_TRUE(selected);
}

}  // namespace

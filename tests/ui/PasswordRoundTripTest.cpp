// A password set in the change-password dialog is the one the prompt asks
// for, whatever bytes its scrambled form holds: also when that form begins
// and ends with the same quote, which reading a profile value takes off.
#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "ui/ChangePasswordDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/PasswordScrambler.h"

namespace {

constexpr const char* kWrongPassword = "The password you typed is not correct. Try typing it again.";

std::string Scrambled(std::string clear) {
  ScramblePassword(clear);
  return clear;
}

bool EnclosedIn(const std::string& s, char quote) { return s.size() >= 2 && s.front() == quote && s.back() == quote; }

const std::string kPrintable = [] {
  std::string s;
  for (char c = ' '; c <= '~'; ++c) s += c;
  return s;
}();
const std::string kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The first password of `length` characters from `alphabet` (in the order
// of its characters, the first position changing fastest) whose scrambled form
// is enclosed in `quote` with at least minInside bytes between.
std::optional<std::string> FirstScrambledIntoQuotes(const std::string& alphabet, std::size_t length, char quote,
                                                    std::size_t minInside) {
  std::vector<std::size_t> digit(length, 0);
  std::string clear(length, alphabet[0]);
  for (;;) {
    for (std::size_t i = 0; i < length; ++i) clear[i] = alphabet[digit[i]];
    const std::string s = Scrambled(clear);
    if (EnclosedIn(s, quote) && s.size() - 2 >= minInside) return clear;
    std::size_t i = 0;
    while (i < length && ++digit[i] == alphabet.size()) digit[i++] = 0;
    if (i == length) return std::nullopt;
  }
}

// The same among passwords drawn from `alphabet` by a fixed generator: about
// one in ten thousand long ones is affected, too many to try them in order.
std::optional<std::string> DrawnScrambledIntoQuotes(const std::string& alphabet, std::size_t length, char quote) {
  std::minstd_rand draw(12);
  std::string clear(length, alphabet[0]);
  for (int tries = 0; tries < 2'000'000; ++tries) {
    for (char& c : clear) c = alphabet[draw() % alphabet.size()];
    if (EnclosedIn(Scrambled(clear), quote)) return clear;
  }
  return std::nullopt;
}

class PasswordRoundTripTest : public DialogTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PasswordRoundTripTest, SetInTheDialogThenThePromptTakesExactlyIt) {
  const std::string password = GetParam();
  ASSERT_FALSE(password.empty());

  CChangePasswordDlg change;
  Script({Typing(password), Keys({VK_TAB}), Typing(password), Keys({VK_RETURN})});
  ASSERT_EQ(change.DoModal(), IDOK);
  ASSERT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(Stored("Password"), Scrambled(password));

  // An empty entry and a wrong one are refused, then the password is taken.
  // Only nine characters count, so a nine-character one is made wrong by cutting it.
  const std::string wrong = password.size() < 9 ? password + "x" : password.substr(0, 8);
  ASSERT_NE(Scrambled(wrong), Scrambled(password));
  CPasswordDlg prompt;
  Script({Keys({VK_RETURN}), Keys({VK_RETURN}), Typing(wrong), Keys({VK_RETURN}), Keys({VK_RETURN}),
          Typing(password), Keys({VK_RETURN}), Keys({VK_ESCAPE})});
  EXPECT_EQ(prompt.DoModal(), IDOK);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kWrongPassword, kWrongPassword}));
}

// Ordinary passwords, and ones whose scrambled forms are quoted: "&%" is
// stored as "" and APJ7Y as '`0z'; the searched ones are the first of their kind.
const std::vector<std::string>& Passwords() {
  static const std::vector<std::string> passwords = [] {
  std::vector<std::string> list = {"Moon", "x", "Secret99", "abcdefghi", "&%", "APJ7Y"};
  auto add = [&list](const std::optional<std::string>& found) {
    if (found && std::find(list.begin(), list.end(), *found) == list.end()) list.push_back(*found);
  };
  for (char quote : {'"', '\''}) {
    add(FirstScrambledIntoQuotes(kPrintable, 2, quote, 0));
    add(FirstScrambledIntoQuotes(kPrintable, 3, quote, 1));
    add(DrawnScrambledIntoQuotes(kLettersAndDigits, 8, quote));
  }
  return list;
  }();
  return passwords;
}

INSTANTIATE_TEST_SUITE_P(Passwords, PasswordRoundTripTest, ::testing::ValuesIn(Passwords()),
                         [](const auto& info) {
                           std::string name = "P" + std::to_string(info.index) + "_";
                           for (unsigned char c : info.param) name += std::isalnum(c) ? static_cast<char>(c) : '_';
                           return name;
                         });

TEST(PasswordRoundTripCases, TheTableHoldsEveryQuotedForm) {
  EXPECT_EQ(Scrambled("&%"), "\"\"");
  EXPECT_EQ(Scrambled("APJ7Y"), "'`0z'");
  int doubleQuoted = 0, singleQuoted = 0, plain = 0;
  for (const std::string& p : Passwords()) {
    const std::string s = Scrambled(p);
    doubleQuoted += EnclosedIn(s, '"');
    singleQuoted += EnclosedIn(s, '\'');
    plain += !EnclosedIn(s, '"') && !EnclosedIn(s, '\'');
  }
  EXPECT_GE(doubleQuoted, 3);
  EXPECT_GE(singleQuoted, 3);
  EXPECT_GE(plain, 4);
}

class PasswordStoredFormTest : public DialogTest {};

// What the dialog writes for an ordinary password is the scrambled form itself.
TEST_F(PasswordStoredFormTest, AnOrdinaryPasswordIsStoredAsItsScrambledFormAlone) {
  CChangePasswordDlg change;
  Script({Typing("Moon"), Keys({VK_TAB}), Typing("Moon"), Keys({VK_RETURN})});
  ASSERT_EQ(change.DoModal(), IDOK);
  const auto text = IniText();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "[Animate]\r\nPassword=" + Scrambled("Moon") + "\r\n");
}

}  // namespace

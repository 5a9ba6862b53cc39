#include "ui/PasswordScrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "platform/WinApp.h"
#include "tests/platform/ProfileTestSupport.h"
#include "ui/ProfileAccess.h"

namespace {

std::string Scrambled(std::string text) {
  ScramblePassword(text);
  return text;
}

bool AllSafe(const std::string& s) {
  for (char c : s) {
    if (!IsScrambleSafeByte(static_cast<std::uint8_t>(c))) return false;
  }
  return true;
}

TEST(PasswordScrambler, SafeCombinationExamples) {
  EXPECT_EQ(SafeXor('A', 3), 'B');
  EXPECT_EQ(SafeXor('A', 97), 'A');  // 'A' ^ 97 is a blank
  EXPECT_EQ(SafeXor('Z', 1), 'Z');   // 'Z' ^ 1 is '['
}

TEST(PasswordScrambler, UnsafeBytesAreExactlyTheIniBreakingOnes) {
  std::vector<int> unsafe;
  for (int b = 0; b < 256; ++b) {
    if (!IsScrambleSafeByte(static_cast<std::uint8_t>(b))) unsafe.push_back(b);
  }
  EXPECT_EQ(unsafe.size(), 67u);
  for (int b : std::initializer_list<int>{0, 9, 10, 13, 32, '=', '[', ']', 127, 128, 144, 147, 159}) EXPECT_FALSE(IsScrambleSafeByte(b)) << b;
  for (int b : std::initializer_list<int>{33, '!', ';', '<', '>', '\\', 126, 145, 146, 160, 255}) EXPECT_TRUE(IsScrambleSafeByte(b)) << b;
}

struct ScrambleCase {
  const char* name;
  std::string typed;
  std::string stored;
};

void PrintTo(const ScrambleCase& c, std::ostream* os) { *os << c.name; }

class ScrambleExamples : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleExamples, Scrambles) { EXPECT_EQ(Scrambled(GetParam().typed), GetParam().stored); }

// Worked out by hand with the mask 0x06.
const ScrambleCase kExamples[] = {
    {"Empty", "", ""},
    // One character: the length step, then the mask step.
    {"OneLetter", "A", "F"},                          // 0x41^1 = 0x40, ^6 = 0x46
    {"OneLowerLetter", "a", "F"},                     // upper-cased first
    {"OneAccentedLetter", "\xE9", "\xCE"},            // é -> É 0xC9, ^1 = 0xC8, ^6 = 0xCE
    {"QuoteSkipsTheMaskStep", "'", "&"},              // 0x26 ^ 6 would be a blank
    {"ColonSkipsTheMaskStep", ":", ";"},              // 0x3B ^ 6 would be '='
    {"EqualsSignIsChanged", "=", ":"},                // 0x3D^1 = '<', ^6 = ':'
    {"BlankIsChanged", " ", "'"},                     // 0x20^1 = '!', ^6 = '\''
    // "AB": forward gives 0x45 0x41, backward 0x47 0x45.
    {"TwoLetters", "ab", "GE"},
    // "ABC": forward 0x44 0x40 0x42, backward 0x47 0x42 0x47.
    {"ThreeLetters", "abc", "GBG"},
};

INSTANTIATE_TEST_SUITE_P(PasswordScrambler, ScrambleExamples, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordScrambler, IgnoresCase) {
  const std::vector<std::vector<std::string>> spellings = {
      {"secret", "SECRET", "SeCrEt"},
      {"p4ss-w0rd", "P4SS-W0RD"},
      {"\xE0\xE9\xEE\xF5\xFC\xFE", "\xC0\xC9\xCE\xD5\xDC\xDE"},  // àéîõüþ / ÀÉÎÕÜÞ
      {"\x9A\x9C\x9E", "\x8A\x8C\x8E"},                          // šœž / ŠŒŽ
  };
  for (const auto& group : spellings) {
    for (const auto& s : group) EXPECT_EQ(Scrambled(s), Scrambled(group.front())) << s;
  }
  // The division sign is no letter: it keeps apart from the multiplication sign.
  EXPECT_NE(Scrambled("\xF7"), Scrambled("\xD7"));  // ÷ is not a letter
}

TEST(PasswordScrambler, InPlaceLeavesTerminatorAndWhatFollows) {
  char buffer[] = {'a', 'b', '\0', 'X'};
  ScramblePassword(buffer);
  EXPECT_EQ(std::string(buffer), "GE");
  EXPECT_EQ(buffer[3], 'X');
  ScramblePassword(static_cast<char*>(nullptr));
}

TEST(PasswordScrambler, TypedBlanksAndEqualsNeverReachTheFile) {
  for (std::size_t n = 1; n <= 9; ++n) {
    for (const char bad : {' ', '='}) {
      for (std::size_t at = 0; at < n; ++at) {
        std::string typed(n, 'k');
        typed[at] = bad;
        EXPECT_TRUE(AllSafe(Scrambled(typed))) << "length " << n << ", '" << bad << "' at " << at;
      }
      EXPECT_TRUE(AllSafe(Scrambled(std::string(n, bad)))) << "all '" << bad << "', length " << n;
    }
  }
}

// Over many inputs of safe bytes: same length, safe bytes only, the same result
// every time. ÿ is left out: its capital Ÿ (159) is itself unsafe (see below).
TEST(PasswordScrambler, SafeInputGivesSafeOutputOfSameLength) {
  std::vector<char> alphabet;
  for (int b = 0; b < 255; ++b) {
    if (IsScrambleSafeByte(static_cast<std::uint8_t>(b))) alphabet.push_back(static_cast<char>(b));
  }
  std::mt19937 gen(20240611u);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> shortLength(0, 9);
  std::uniform_int_distribution<std::size_t> longLength(10, 255);
  for (int sample = 0; sample < 20000; ++sample) {
    const std::size_t n = sample % 10 == 9 ? longLength(gen) : shortLength(gen);
    std::string typed;
    for (std::size_t i = 0; i < n; ++i) typed.push_back(alphabet[pick(gen)]);
    const std::string stored = Scrambled(typed);
    ASSERT_EQ(stored.size(), typed.size()) << "sample " << sample;
    ASSERT_TRUE(AllSafe(stored)) << "sample " << sample;
    ASSERT_EQ(Scrambled(typed), stored) << "sample " << sample;
  }
}

using ScrambledPasswordFileTest = ProfileDirTest;

// ÿ upper-cases to Ÿ (159), which no later step changes; the stored text is then
// not made of safe bytes alone, but it is still an ordinary INI value and reads
// back as written, so the password keeps working.
TEST_F(ScrambledPasswordFileTest, ScrambledTextsReadBackUnchanged) {
  EXPECT_EQ(Scrambled("\xFF"), "\x9F");
  for (const std::string typed : {"\xFF", "=", " ", "a=b[c]d", "\xE9t\xE9 99", "secret123"}) {
    const std::string stored = Scrambled(typed);
    ASSERT_EQ(WritePrivateProfileString("Animate", "Password", stored.c_str(), "Quorp.ini"), TRUE);
    char buffer[260];
    const int n = GetPrivateProfileString("Animate", "Password", "", buffer, sizeof buffer, "Quorp.ini");
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), stored) << typed;
  }
}

// Found by fuzzing: a typed control code or blank that no step changes stays at
// an end of the scrambled form, where reading a profile value takes blanks off.
// What the dialogs store must read back through their own reader unchanged.
TEST_F(ScrambledPasswordFileTest, TheDialogsWriterStoresBlankEndsSoTheyReadBack) {
  CWinApp app;
  app.m_pszProfileName = "Quorp.ini";
  // Stored as "\v", "\t\t", "\t)t" and "+\"\v": blanks alone, or at one end of other bytes.
  for (const std::string typed : {"\v", "\t\t", "\t x", "\t \v"}) {
    const std::string stored = Scrambled(typed);
    ASSERT_NE(stored.find_first_of("\t\v"), std::string::npos) << "the case lost what it is about: " << typed;
    ASSERT_EQ(WriteProfileStringValue("Password", stored.c_str()), TRUE);
    EXPECT_EQ(std::string(static_cast<const char*>(ReadProfileString("Password"))), stored)
        << "typed " << static_cast<int>(typed[0]);
  }
}

}  // namespace

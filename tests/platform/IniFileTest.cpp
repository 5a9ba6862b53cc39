// What our writer stores reads back byte for byte: a value that reading would
// change (enclosing quotes, blanks at its ends) is written in a form that
// reading turns back into it; any other value is written as it stands.
#include <gtest/gtest.h>

#include <string>

#include "platform/IniFile.h"

namespace {

struct StoredValue {
  const char* name;
  std::string value;
  bool writtenAsItStands;
};
void PrintTo(const StoredValue& c, std::ostream* os) { *os << c.name; }

class IniStorableValueTest : public ::testing::TestWithParam<StoredValue> {};

TEST_P(IniStorableValueTest, ReadsBackUnchanged) {
  const StoredValue& c = GetParam();
  const std::string stored = IniFile::StorableValue(c.value);
  EXPECT_EQ(stored == c.value, c.writtenAsItStands) << stored;

  // A new file, and a key replaced in a file written by someone else.
  IniFile fresh;
  fresh.SetValue("Animate", "Password", stored);
  IniFile other = IniFile::Parse("; theirs\n[Animate]\nPassword=old\nNumStars=45\n");
  other.SetValue("Animate", "Password", stored);
  for (const IniFile* ini : {&fresh, &other}) {
    EXPECT_EQ(IniFile::Parse(ini->Text()).GetValue("Animate", "Password"), c.value) << ini->Text();
  }
  EXPECT_EQ(IniFile::Parse(other.Text()).GetValue("Animate", "NumStars"), "45");
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniStorableValueTest,
    ::testing::Values(StoredValue{"Plain", "MiXeD", true}, StoredValue{"Empty", "", true},
                      StoredValue{"LoneQuote", "\"", true}, StoredValue{"MismatchedQuotes", "\"ab'", true},
                      StoredValue{"QuoteAtOneEnd", "'`0z", true}, StoredValue{"InnerBlank", "a b", true},
                      StoredValue{"TwoDoubleQuotes", "\"\"", false}, StoredValue{"TwoSingleQuotes", "''", false},
                      StoredValue{"DoubleQuoted", "\"x\"", false}, StoredValue{"SingleQuoted", "'`0z'", false},
                      StoredValue{"QuotedTwice", "\"\"x\"\"", false}, StoredValue{"LeadingBlank", " x", false},
                      StoredValue{"TrailingTab", "x\t", false}, StoredValue{"OnlyBlanks", "  ", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

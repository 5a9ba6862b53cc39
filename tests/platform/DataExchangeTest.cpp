/*
 * Checks the reading and validating of dialog input: text to unsigned number, number against a
 * range, text against a length. A passed check returns an empty optional, a failed one the message
 * to show. The messages come from the string table when it has an entry and otherwise from
 * built-in wording, so the order of registering and checking matters.
 */
#include "platform/DataExchange.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/Resources.h"

namespace {

// The wording expected while the string table has no entry of its own.
constexpr const char* kNotAnInteger = "Please enter an integer.";

class DataExchangeTest : public ::testing::Test {
 protected:
  // The string table is shared by all tests, so it is emptied before and after each one; a message
  // registered in one test would otherwise change what another expects.
  void SetUp() override { ClearResources(); }
  void TearDown() override { ClearResources(); }
};

struct ParseCase {
  const char* text;
  std::optional<unsigned> value;  // empty: refused
};

// GoogleTest finds this by name and prints the quoted text, which keeps leading and trailing
// blanks visible in a failure.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseUIntTest : public DataExchangeTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseUIntTest, ParsesOrRefuses) {
  const ParseCase& c = GetParam();
  const auto result = ParseUIntText(c.text);
  if (c.value) {
    // Fatal, so that the value is not read from a refused result.
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(result.value(), *c.value);
  } else {
    ASSERT_FALSE(result.ok()) << "accepted as " << result.value();
    EXPECT_EQ(result.message(), kNotAnInteger);
  }
}

// Blanks and tabs around the digits are accepted, but a newline, a sign or an inner blank is
// refused. 65535 is the largest number taken, and 65536 is refused rather than wrapped to 0.
INSTANTIATE_TEST_SUITE_P(DataExchange, ParseUIntTest,
                         ::testing::Values(ParseCase{"45", 45u}, ParseCase{"  45  ", 45u}, ParseCase{"\t45\t", 45u},
                                           ParseCase{" \t 7 \t ", 7u}, ParseCase{"0", 0u}, ParseCase{"007", 7u},
                                           ParseCase{"65535", 65535u}, ParseCase{"", std::nullopt},
                                           ParseCase{"  \t ", std::nullopt}, ParseCase{"-5", std::nullopt},
                                           ParseCase{"+5", std::nullopt}, ParseCase{"45x", std::nullopt},
                                           ParseCase{"abc", std::nullopt}, ParseCase{"4 5", std::nullopt},
                                           ParseCase{"0x10", std::nullopt}, ParseCase{"45\n", std::nullopt},
                                           ParseCase{"65536", std::nullopt},
                                           ParseCase{"99999999999999999999", std::nullopt}));

TEST_F(DataExchangeTest, RangeCheckNamesItsLimits) {
  // Both limits belong to the range: 20 and 90 pass, 19 and 91 fail.
  EXPECT_EQ(CheckMinMaxUInt(20, 20, 90), std::nullopt);
  EXPECT_EQ(CheckMinMaxUInt(90, 20, 90), std::nullopt);
  EXPECT_EQ(CheckMinMaxUInt(19, 20, 90), "Please enter an integer between 20 and 90.");
  EXPECT_EQ(CheckMinMaxUInt(91, 20, 90), "Please enter an integer between 20 and 90.");
  EXPECT_EQ(CheckMinMaxUInt(0, 1, 100), "Please enter an integer between 1 and 100.");
  EXPECT_EQ(CheckMinMaxUInt(101, 1, 100), "Please enter an integer between 1 and 100.");
}

TEST_F(DataExchangeTest, LengthCheckNamesItsLimit) {
  EXPECT_EQ(CheckMaxChars("", 10), std::nullopt);
  EXPECT_EQ(CheckMaxChars("0123456789", 10), std::nullopt);
  EXPECT_EQ(CheckMaxChars("0123456789A", 10), "Please enter no more than 10 characters.");
}

TEST_F(DataExchangeTest, MessagesComeFromTheStringTable) {
  RegisterString(AFX_IDP_PARSE_INT, "Whole numbers only.");
  // Each marker appears twice, so every occurrence has to be replaced and not just the first.
  RegisterString(AFX_IDP_PARSE_INT_RANGE, "From %1 up to %2, please (%1..%2).");
  RegisterString(AFX_IDP_PARSE_STRING_SIZE, "At most %1 letters.");
  EXPECT_EQ(ParseUIntText("x").message(), "Whole numbers only.");
  EXPECT_EQ(CheckMinMaxUInt(5, 20, 90), "From 20 up to 90, please (20..90).");
  EXPECT_EQ(CheckMaxChars("too long text", 10), "At most 10 letters.");
}

TEST_F(DataExchangeTest, FormatLeavesMarkersWithoutArguments) {
  RegisterString(1, "%1 and %2, 100% sure, %3 left, %");
  // With two arguments %3 stays as written, and so does a percent sign with no digit after it. An
  // unregistered id gives an empty string.
  EXPECT_EQ(AfxFormatString(1, {"one", "two"}), "one and two, 100% sure, %3 left, %");
  EXPECT_EQ(AfxFormatString(2, {"x"}), "");
}

}  // namespace

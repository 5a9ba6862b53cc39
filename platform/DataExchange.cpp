/*
 * Turns dialog text into a number and checks ranges and lengths, giving a finished message on
 * failure. Each refusal goes through AfxFormatString, which takes its wording from the string
 * table first and from kBuiltIn second. ParseUIntText enforces only the 16-bit limit, so a
 * narrower range needs CheckMinMaxUInt afterwards.
 */
#include "platform/DataExchange.h"

#include <array>
#include <cstdint>

#include "platform/Resources.h"

namespace {

struct BuiltInString {
  int id;
  const char* text;
};

constexpr std::array kBuiltIn = {
    BuiltInString{AFX_IDP_PARSE_INT, "Please enter an integer."},
    BuiltInString{AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    BuiltInString{AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
};

std::string TemplateFor(int id) {
  if (auto text = LoadString(id)) return *text;
  for (const BuiltInString& s : kBuiltIn) {
    if (s.id == id) return s.text;
  }
  // An id found in neither place gives an empty message, not an error.
  return {};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr unsigned kMaxUInt = 0xFFFF;  // the platform's 16-bit unsigned

}  // namespace

std::string AfxFormatString(int id, std::initializer_list<std::string> args) {
  const std::string format = TemplateFor(id);
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A marker is one digit long: "%12" is argument 1 followed by a "2". Inserted text is not
    // scanned again, so a "%1" inside an argument stays as it is.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(format[i + 1] - '1');
      if (n < args.size()) {
        out += *(args.begin() + n);
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

DdxResult<unsigned> ParseUIntText(std::string_view text) {
  auto refuse = [] { return DdxResult<unsigned>::Refusal(AfxFormatString(AFX_IDP_PARSE_INT)); };
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t digitsStart = i;
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    // Checking after each digit keeps the sum from wrapping: at most 65535 * 10 + 9 = 655359 is
    // reached, however long the text.
    if (value > kMaxUInt) return refuse();
  }
  // Empty text, blanks alone and a leading sign such as "-5" all stop here.
  if (i == digitsStart) return refuse();
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return refuse();
  return DdxResult<unsigned>::Value(value);
}

std::optional<std::string> CheckMinMaxUInt(unsigned value, unsigned min, unsigned max) {
  if (value >= min && value <= max) return std::nullopt;
  return AfxFormatString(AFX_IDP_PARSE_INT_RANGE, {std::to_string(min), std::to_string(max)});
}

std::optional<std::string> CheckMaxChars(std::string_view text, int maxChars) {
  // A negative limit means no limit; the length is counted in bytes.
  if (maxChars < 0 || text.size() <= static_cast<std::size_t>(maxChars)) return std::nullopt;
  return AfxFormatString(AFX_IDP_PARSE_STRING_SIZE, {std::to_string(maxChars)});
}

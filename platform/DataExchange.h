// The checks behind dialog data exchange: text to number, range and length
// limits. Each gives either the value or the message the dialog shows, taken
// from the string table (with the framework's own wording when the string is
// not registered).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// String ids of the framework's validation messages.
inline constexpr int AFX_IDP_PARSE_INT = 61712;          // "Please enter an integer."
inline constexpr int AFX_IDP_PARSE_INT_RANGE = 61714;    // "... between %1 and %2."
inline constexpr int AFX_IDP_PARSE_STRING_SIZE = 61716;  // "... no more than %1 characters."

// The string `id` with %1..%9 replaced by the arguments in order; a marker
// without an argument stays as it is.
std::string AfxFormatString(int id, std::initializer_list<std::string> args = {});

// A value, or the message that refuses it.
template <class T>
class DdxResult {
 public:
  static DdxResult Value(T value) { return DdxResult(std::in_place_index<0>, std::move(value)); }
  static DdxResult Refusal(std::string message) { return DdxResult(std::in_place_index<1>, std::move(message)); }
  bool ok() const { return m_state.index() == 0; }
  const T& value() const { return std::get<0>(m_state); }
  const std::string& message() const { return std::get<1>(m_state); }

 private:
  template <std::size_t I, class U>
  DdxResult(std::in_place_index_t<I> tag, U&& v) : m_state(tag, std::forward<U>(v)) {}
  std::variant<T, std::string> m_state;
};

// An unsigned decimal number from 0 to 65535, with blanks and tabs allowed
// before and after; anything else is refused with AFX_IDP_PARSE_INT.
DdxResult<unsigned> ParseUIntText(std::string_view text);
// The refusal of a value outside min..max (AFX_IDP_PARSE_INT_RANGE), or nothing.
std::optional<std::string> CheckMinMaxUInt(unsigned value, unsigned min, unsigned max);
// The refusal of a text longer than maxChars (AFX_IDP_PARSE_STRING_SIZE), or nothing.
std::optional<std::string> CheckMaxChars(std::string_view text, int maxChars);

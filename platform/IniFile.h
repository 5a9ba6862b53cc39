// The text of one INI file as a list of lines, each kept with its own line
// end, so that a change touches only the line it changes and everything else
// (comments, blank lines, unknown sections, odd bytes) is written back as read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  // Lines may end in LF, CR LF or CR; the last one may have no end at all.
  static IniFile Parse(std::string_view text);
  std::string Text() const;

  // The value of `key` in the first section named `section` (names compared
  // without case and without surrounding spaces), with blanks around it removed
  // and one pair of matching enclosing quotes dropped. Empty when absent.
  std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;

  // What to write as a value so that GetValue gives `value` back byte for
  // byte: `value` itself when reading leaves it alone, otherwise `value` in one
  // more pair of quotes, which reading takes off again. A value with a line
  // break in it cannot be stored on one line and is returned as it is.
  static std::string StorableValue(std::string_view value);

  // Replaces the key's value on its own line, or adds "key=value" after the
  // section's last key, or adds the section at the end of the file.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; the section header stays.
  void DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and key lines; comment lines inside it stay.
  void DeleteSection(std::string_view section);

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", "\r" or "" for a last line without one
  };
  struct SectionSpan {
    std::size_t header;  // index of the header line
    std::size_t end;     // one past the section's last line
  };

  std::optional<SectionSpan> FindSection(std::string_view name) const;
  std::optional<std::size_t> FindKey(const SectionSpan& span, std::string_view key) const;
  void InsertLine(std::size_t at, std::string text);

  std::vector<Line> m_lines;
};

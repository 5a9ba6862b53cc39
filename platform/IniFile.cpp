/*
 * Splits INI text into lines, looks up and edits sections and keys among them, and joins the lines
 * again. Lookups work in two steps: a section name gives a span of line indices, and a key is then
 * searched inside that span, with each line parsed afresh from its stored text. Spans and indices
 * are positions in m_lines, so an insertion or removal makes them stale; the editing methods look
 * them up on each call and change the list last.
 */
#include "platform/IniFile.h"

#include "platform/AnsiText.h"

namespace {

constexpr std::string_view kNewLine = "\r\n";
// Blanks around names and values in the file; a requested name loses spaces only.
constexpr std::string_view kFileBlanks = " \t\v";
constexpr std::string_view kArgumentBlanks = " ";

// The result is a view into s and lives no longer than its text; a string of blanks alone gives an
// empty view.
std::string_view Trim(std::string_view s, std::string_view blanks) {
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

bool IsComment(std::string_view line) {
  const auto first = line.find_first_not_of(kFileBlanks);
  return first != std::string_view::npos && line[first] == ';';
}

// "[name]" with blanks anywhere around the name; a missing ']' is tolerated
// and text after it is ignored.
std::optional<std::string_view> SectionName(std::string_view line) {
  const auto first = line.find_first_not_of(kFileBlanks);
  if (first == std::string_view::npos || line[first] != '[') return std::nullopt;
  std::string_view rest = line.substr(first + 1);
  rest = rest.substr(0, rest.find(']'));
  return Trim(rest, kFileBlanks);
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// Splits at the first '=', so "a = b=c" gives key "a" and value " b=c". The value is left raw
// here; CleanValue trims it on reading.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  if (IsComment(line) || SectionName(line)) return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(line.substr(0, eq), kFileBlanks), line.substr(eq + 1)};
}

std::string CleanValue(std::string_view raw) {
  std::string_view v = Trim(raw, kFileBlanks);
  // The size check keeps a lone quote from counting as both ends of a pair. Only one pair goes,
  // and blanks inside it survive.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto stop = text.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      file.m_lines.push_back({std::string(text.substr(pos)), ""});
      break;
    }
    // CR LF counts as one line end of two characters; treating them separately would add an empty
    // line after each line.
    const std::size_t endLength = (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') ? 2 : 1;
    file.m_lines.push_back({std::string(text.substr(pos, stop - pos)), std::string(text.substr(stop, endLength))});
    pos = stop + endLength;
  }
  return file;
}

std::string IniFile::Text() const {
  std::string out;
  for (const Line& line : m_lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

// The span runs from the header to the next header or the end of the list. The first match wins,
// so keys in a later section of the same name are not found.
std::optional<IniFile::SectionSpan> IniFile::FindSection(std::string_view name) const {
  const std::string_view wanted = Trim(name, kArgumentBlanks);
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const auto found = SectionName(m_lines[i].text);
    if (!found || !AnsiEqualNoCase(*found, wanted)) continue;
    std::size_t end = i + 1;
    while (end < m_lines.size() && !SectionName(m_lines[end].text)) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(const SectionSpan& span, std::string_view key) const {
  const std::string_view wanted = Trim(key, kArgumentBlanks);
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const auto line = ParseKeyLine(m_lines[i].text);
    if (line && AnsiEqualNoCase(line->key, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::GetValue(std::string_view section, std::string_view key) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto at = FindKey(*span, key);
  if (!at) return std::nullopt;
  // FindKey returns only lines that ParseKeyLine accepts, so the second parse has a value here.
  return CleanValue(ParseKeyLine(m_lines[*at].text)->value);
}

// For example, a value with a leading space gains quotes, since trimming would lose the space, and
// a value already in quotes gains a second pair. SetValue does not call this, so its caller has
// to.
std::string IniFile::StorableValue(std::string_view value) {
  if (CleanValue(value) == value || value.find_first_of("\r\n") != std::string_view::npos) return std::string(value);
  return '"' + std::string(value) + '"';
}

void IniFile::InsertLine(std::size_t at, std::string text) {
  // The line before may be the file's last one, without an end of its own.
  if (at > 0 && m_lines[at - 1].end.empty()) m_lines[at - 1].end = kNewLine;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), std::string(kNewLine)});
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view keyName = Trim(key, kArgumentBlanks);
  const auto span = FindSection(section);
  if (!span) {
    InsertLine(m_lines.size(), "[" + std::string(Trim(section, kArgumentBlanks)) + "]");
    InsertLine(m_lines.size(), std::string(keyName) + "=" + std::string(value));
    return;
  }
  if (const auto at = FindKey(*span, key)) {
    Line& line = m_lines[*at];
    // The key keeps the spelling it has in the file.
    line.text = std::string(ParseKeyLine(line.text)->key) + "=" + std::string(value);
    // A replaced line ends in CR LF whatever it had before, also when it was an unterminated last
    // line.
    line.end = kNewLine;
    return;
  }
  // Starting at the header puts the first key of an empty section right below it. Otherwise the
  // new key follows the last one, ahead of any trailing blank lines or comments.
  std::size_t after = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (ParseKeyLine(m_lines[i].text)) after = i;
  }
  InsertLine(after + 1, std::string(keyName) + "=" + std::string(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  const auto span = FindSection(section);
  if (!span) return;
  if (const auto at = FindKey(*span, key)) m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
}

void IniFile::DeleteSection(std::string_view section) {
  const auto span = FindSection(section);
  if (!span) return;
  std::vector<Line> kept;
  kept.reserve(m_lines.size());
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const bool inside = i >= span->header && i < span->end;
    // Blank and unrecognised lines go as well. Comments that stay now belong to the section above,
    // if there is one.
    if (inside && !IsComment(m_lines[i].text)) continue;
    kept.push_back(std::move(m_lines[i]));
  }
  m_lines = std::move(kept);
}

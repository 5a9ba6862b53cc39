// An INI text followed by a random sequence of reads, writes and deletes.
// After every edit:
// - the edited key reads as written (or absent once deleted), and every other
//   watched key of the file reads as it did before;
// - the text reads back the same: parsing what the file would write gives the
//   same text, and the same value for every watched key.
// The untouched text round-trips byte for byte.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzCheck.h"
#include "platform/IniFile.h"

namespace {

using Name = std::pair<std::string, std::string>;  // section, key
using Snapshot = std::map<Name, std::optional<std::string>>;

// Names drawn from a tiny alphabet, so that edits hit the same keys again,
// in other spellings of case.
std::string SmallName(FuzzedDataProvider& in) {
  static constexpr char kLetters[] = "aAbB1";
  std::string s(in.ConsumeIntegralInRange(1, 3), 'a');
  for (char& c : s) c = kLetters[in.ConsumeIntegralInRange(0, 4)];
  return s;
}

// A value that reads back as written: no line ends, no blank or quote at
// either end (readers drop those), anything else INI-like inside.
std::string Value(FuzzedDataProvider& in) {
  static constexpr char kInner[] = "xY7=;[]# '\"\xE9";
  static constexpr char kEnds[] = "xY7=;[]#\xE9";
  const int length = in.ConsumeIntegralInRange(0, 6);
  std::string s;
  for (int i = 0; i < length; ++i) {
    const bool end = i == 0 || i == length - 1;
    s += end ? kEnds[in.ConsumeIntegralInRange<int>(0, sizeof kEnds - 2)]
             : kInner[in.ConsumeIntegralInRange<int>(0, sizeof kInner - 2)];
  }
  return s;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\v");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\v") - first + 1);
}

// The keys the text itself holds, each under the section it stands in, so that
// they are watched too; and every pairing of the names the edits use.
std::set<Name> WatchedNames(const std::string& text, const std::vector<Name>& edits) {
  std::set<Name> names;
  std::string section;
  std::size_t pos = 0;
  while (pos <= text.size() && names.size() < 200) {
    const std::size_t stop = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string line = text.substr(pos, stop - pos);
    const std::string trimmed = Trimmed(line);
    if (!trimmed.empty() && trimmed[0] == '[') {
      section = Trimmed(trimmed.substr(1, trimmed.find(']') - 1));
    } else if (const auto eq = line.find('='); eq != std::string::npos) {
      names.emplace(section, Trimmed(line.substr(0, eq)));
    }
    pos = stop + 1;
  }
  for (const auto& [editSection, unused] : edits)
    for (const auto& [unused2, editKey] : edits) names.emplace(editSection, editKey);
  return names;
}

Snapshot Read(const IniFile& ini, const std::set<Name>& names) {
  Snapshot s;
  for (const auto& name : names) s[name] = ini.GetValue(name.first, name.second);
  return s;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

void CheckReadsBack(const IniFile& ini, const Snapshot& now, const std::set<Name>& names) {
  const std::string text = ini.Text();
  const IniFile again = IniFile::Parse(text);
  FUZZ_CHECK(again.Text() == text);
  FUZZ_CHECK(Read(again, names) == now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string text = in.ConsumeRandomLengthString(4096);
  IniFile ini = IniFile::Parse(text);
  FUZZ_CHECK(ini.Text() == text);

  std::vector<Name> edits;
  const int count = in.ConsumeIntegralInRange(0, 12);
  for (int i = 0; i < count; ++i) edits.emplace_back(SmallName(in), SmallName(in));
  const std::set<Name> names = WatchedNames(text, edits);
  Snapshot before = Read(ini, names);

  for (const auto& [section, key] : edits) {
    const int op = in.ConsumeIntegralInRange(0, 3);
    std::optional<std::string> written;
    if (op <= 1) {
      written = Value(in);
      ini.SetValue(section, key, *written);
      FUZZ_CHECK(ini.GetValue(section, key) == written);
    } else if (op == 2) {
      ini.DeleteKey(section, key);
      // A key spelled twice in its section shows its next line; deleting again reaches it.
      for (int guard = 0; guard < 64 && ini.GetValue(section, key); ++guard) ini.DeleteKey(section, key);
      FUZZ_CHECK(!ini.GetValue(section, key));
    } else {
      ini.DeleteSection(section);
    }
    const Snapshot after = Read(ini, names);
    for (const auto& [name, value] : after) {
      const bool edited = SameName(name.first, section) && (op == 3 || SameName(name.second, key));
      if (!edited) FUZZ_CHECK(value == before[name]);
    }
    CheckReadsBack(ini, after, names);
    before = after;
  }
  return 0;
}

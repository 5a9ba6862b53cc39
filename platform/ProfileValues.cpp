/*
 * Turns stored profile text into the numbers and C strings callers expect, and applies one edit to
 * a parsed file. Both getters fetch through ReadProfileValue and fall back to the caller's default
 * when it finds nothing. No file is opened or written here.
 */
#include "platform/ProfileValues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/Profile.h"

namespace {

// Leading blanks, an optional sign, then decimal digits; wraps like the
// platform's 32-bit conversion, then keeps the low 16 bits.
int ParseProfileInt(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\v");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  // The sign is stepped over whichever it is; only '-' sets the flag.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  // "40000" comes out as -25536 and "70000" as 4464; "-5x" stops at the x and gives -5.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

}  // namespace

int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  const auto value = ReadProfileValue(section, key, file);
  // The default is narrowed just like a stored value, so 40000 comes back as -25536 here too.
  if (!value) return static_cast<std::int16_t>(static_cast<std::uint16_t>(def & 0xFFFF));
  return ParseProfileInt(*value);
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, int size,
                            const char* file) {
  if (!buffer || size <= 0) return 0;
  std::string text;
  if (auto value = ReadProfileValue(section, key, file)) {
    text = std::move(*value);
  } else {
    text = def ? def : "";
    // With nothing but spaces, or no text, the search gives npos, and npos + 1 wraps to 0, which
    // erases everything.
    text.erase(text.find_last_not_of(' ') + 1);
  }
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

void EditProfile(IniFile& ini, const char* section, const char* key, const char* value) {
  if (!key) {
    ini.DeleteSection(section);
  } else if (!value) {
    ini.DeleteKey(section, key);
  } else {
    ini.SetValue(section, key, value);
  }
}

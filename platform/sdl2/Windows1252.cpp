/*
 * Decodes UTF-8 one sequence at a time and turns each code point into at most one byte, so the
 * result is never longer than the input.
 */
#include "platform/sdl2/Windows1252.h"

#include <cstdint>
#include <optional>

#include "platform/dialogs/Cp1252ToUnicode.h"

namespace {

std::optional<char> ToWindows1252(char32_t cp) {
  // Here the two character sets share their codes; only 0x80 to 0x9F differ and need the search
  // below.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int code = 0x80; code < 0xA0; ++code) {
    if (Cp1252ToUnicode(static_cast<unsigned char>(code)) == cp) return static_cast<char>(code);
  }
  return std::nullopt;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07;
    } else {
      ++i;  // a stray continuation byte or an invalid lead
      continue;
    }
    // Checked before the loop, so that a sequence cut off by the end of the text is not read past
    // it.
    bool valid = i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    if (!valid) {
      ++i;  // resynchronise on the next byte
      continue;
    }
    // Overlong forms are not characters.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // C1 81 decodes to 0x41, below the 0x80 that two bytes must reach, so both bytes are skipped.
    if (cp >= kMinimum[length]) {
      if (auto c = ToWindows1252(cp)) out.push_back(*c);
    }
    i += length;
  }
  return out;
}

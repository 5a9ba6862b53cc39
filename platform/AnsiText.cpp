#include "platform/AnsiText.h"

#include <algorithm>
#include <array>

namespace {

// Built once: the capital of every byte.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
  // à..þ map to À..Þ, except the division sign ÷ in their middle.
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);
  }
  table[0x9A] = 0x8A;  // š -> Š
  table[0x9C] = 0x8C;  // œ -> Œ
  table[0x9E] = 0x8E;  // ž -> Ž
  table[0xFF] = 0x9F;  // ÿ -> Ÿ
  return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

}  // namespace

unsigned char AnsiUpperChar(unsigned char c) { return kUpper[c]; }

char* AnsiUpper(char* text) {
  if (!text) return text;
  for (char* p = text; *p; ++p) *p = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(*p)));
  return text;
}

void AnsiUpper(std::string& text) {
  for (char& c : text) c = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(c)));
}

bool AnsiEqualNoCase(std::string_view a, std::string_view b) {
  // The iterator form: the web build's standard library has no ranges algorithms yet.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return AnsiUpperChar(static_cast<unsigned char>(x)) == AnsiUpperChar(static_cast<unsigned char>(y));
  });
}

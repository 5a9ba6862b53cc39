#include "ui/PasswordScrambler.h"

#include <cstring>

#include "platform/AnsiText.h"

namespace {

// Positions and the length take part as bytes.
std::uint8_t LowByte(std::size_t n) { return static_cast<std::uint8_t>(n & 0xFFu); }

void Scramble(unsigned char* text, std::size_t n) {
  if (n == 0) return;
  for (std::size_t i = 0; i < n; ++i) text[i] = AnsiUpperChar(text[i]);

  // Forward: mix each byte with the length, then the first with the mask and
  // every other with its position and its already scrambled left neighbour.
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t r = SafeXor(text[i], LowByte(n));
    if (i == 0) {
      r = SafeXor(r, kScrambleMask);
    } else {
      r = SafeXor(r, LowByte(i));
      r = SafeXor(r, text[i - 1]);
    }
    text[i] = r;
  }
  if (n == 1) return;

  // Backward: the same from the right end, with the right neighbour.
  for (std::size_t i = n; i-- > 0;) {
    std::uint8_t r = SafeXor(text[i], LowByte(n));
    if (i == n - 1) {
      r = SafeXor(r, kScrambleMask);
    } else {
      r = SafeXor(r, LowByte(i));
      r = SafeXor(r, text[i + 1]);
    }
    text[i] = r;
  }
}

}  // namespace

bool IsScrambleSafeByte(std::uint8_t b) {
  if (b <= 32 || b == '=' || b == '[' || b == ']') return false;
  if (b >= 127 && b <= 144) return false;
  if (b >= 147 && b <= 159) return false;
  return true;
}

std::uint8_t SafeXor(std::uint8_t v, std::uint8_t k) {
  const auto t = static_cast<std::uint8_t>(v ^ k);
  return IsScrambleSafeByte(t) ? t : v;
}

void ScramblePassword(char* text) {
  if (!text) return;
  Scramble(reinterpret_cast<unsigned char*>(text), std::strlen(text));
}

void ScramblePassword(std::string& text) {
  Scramble(reinterpret_cast<unsigned char*>(text.data()), text.size());
}

// The one-way scrambling of the saver's password. Only the scrambled form is
// stored; a typed password is checked by scrambling it and comparing texts.
// The result has the input's length and, for an input of INI-safe bytes,
// consists of INI-safe bytes only (see IsScrambleSafeByte).
#pragma once

#include <cstdint>
#include <string>

// The scramble mask. It is part of the stored format of the settings file:
// every stored password was made with it, so it must never change.
// 0x06 keeps plain-ASCII passwords in ASCII and changes every one-character
// password of printable ASCII (for ' and : the length step alone does it).
inline constexpr std::uint8_t kScrambleMask = 0x06;

// False for the bytes a scramble never introduces: control codes and the
// blank, '=', '[', ']', DEL, 128..144 and 147..159.
bool IsScrambleSafeByte(std::uint8_t b);

// The safe combination of a byte with a key byte: v XOR k, unless that would
// be an unsafe byte, in which case v itself.
std::uint8_t SafeXor(std::uint8_t v, std::uint8_t k);

// Scrambles a NUL-terminated text in place (upper-cased first, so the result
// does not depend on case). The empty text stays as it is.
void ScramblePassword(char* text);
void ScramblePassword(std::string& text);

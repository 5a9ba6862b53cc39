// Upper-casing and case-blind comparison of single-byte Windows-1252 text,
// as the platform's ANSI text functions do it: ASCII letters and the accented
// letters of the code page, with the few letters whose capitals sit elsewhere.
#pragma once

#include <string>
#include <string_view>

// The capital of one Windows-1252 character; every other byte is returned as is.
unsigned char AnsiUpperChar(unsigned char c);

// Upper-cases a NUL-terminated text in place and returns it (null stays null).
char* AnsiUpper(char* text);
void AnsiUpper(std::string& text);

// True when the two texts are equal once upper-cased.
bool AnsiEqualNoCase(std::string_view a, std::string_view b);

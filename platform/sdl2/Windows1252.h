// Typed text arrives as UTF-8; the program's characters are Windows-1252.
#pragma once

#include <string>
#include <string_view>

// Converts UTF-8 text; characters that Windows-1252 cannot hold, and bytes
// that are not valid UTF-8, are dropped.
std::string Utf8ToWindows1252(std::string_view utf8);

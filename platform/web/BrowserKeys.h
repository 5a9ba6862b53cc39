// Keys and characters as a browser reports them, in the platform's terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/WinTypes.h"

// The virtual key of a KeyboardEvent: a single-letter `key` gives its letter
// whatever the layout (as the system's own keyboard driver does); otherwise
// the physical `code` decides. 0 for keys the platform has no name for.
UINT VirtualKeyFromBrowser(std::string_view code, std::string_view key);

// The Windows-1252 character of a Unicode code point typed, if the code page has one
// (control characters are no typed text).
std::optional<std::uint8_t> Windows1252FromCodePoint(char32_t codePoint);

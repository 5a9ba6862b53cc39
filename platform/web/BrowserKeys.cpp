/*
 * Turns what the browser reports about a key into the program's codes. VirtualKeyFromBrowser tries
 * the letter typed, then the names that follow a pattern, then the table, and the first match
 * wins. Windows1252FromCodePoint works apart from it, on the character typed and not on the key.
 */
#include "platform/web/BrowserKeys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/dialogs/Font.h"

namespace {

struct Named {
  std::string_view code;
  UINT vk;
};

// KeyboardEvent.code names (the UI Events code values) that are not letters,
// digits, function keys or keypad digits, which follow a pattern.
constexpr Named kNamed[] = {
    {"Backspace", 0x08},     {"Tab", 0x09},          {"Enter", 0x0D},         {"NumpadEnter", 0x0D},
    {"ShiftLeft", 0x10},     {"ShiftRight", 0x10},   {"ControlLeft", 0x11},   {"ControlRight", 0x11},
    {"AltLeft", 0x12},       {"AltRight", 0x12},     {"Pause", 0x13},         {"CapsLock", 0x14},
    {"Escape", 0x1B},        {"Space", 0x20},        {"PageUp", 0x21},        {"PageDown", 0x22},
    {"End", 0x23},           {"Home", 0x24},         {"ArrowLeft", 0x25},     {"ArrowUp", 0x26},
    {"ArrowRight", 0x27},    {"ArrowDown", 0x28},    {"PrintScreen", 0x2C},   {"Insert", 0x2D},
    {"Delete", 0x2E},        {"MetaLeft", 0x5B},     {"MetaRight", 0x5C},     {"ContextMenu", 0x5D},
    {"NumpadMultiply", 0x6A}, {"NumpadAdd", 0x6B},   {"NumpadSubtract", 0x6D}, {"NumpadDecimal", 0x6E},
    {"NumpadDivide", 0x6F},  {"NumLock", 0x90},      {"ScrollLock", 0x91},    {"Semicolon", 0xBA},
    {"Equal", 0xBB},         {"Comma", 0xBC},        {"Minus", 0xBD},         {"Period", 0xBE},
    {"Slash", 0xBF},         {"Backquote", 0xC0},    {"BracketLeft", 0xDB},   {"Backslash", 0xDC},
    {"BracketRight", 0xDD},  {"Quote", 0xDE},        {"IntlBackslash", 0xE2},
};

// The number after `prefix` in `code` (one or two digits), if that is all there is.
std::optional<int> Numbered(std::string_view code, std::string_view prefix) {
  if (!code.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = code.substr(prefix.size());
  // This also turns away names that only share the prefix: NumpadEnter leaves "Enter", which is
  // too long, and so goes on to the table.
  if (rest.empty() || rest.size() > 2) return std::nullopt;
  int n = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "F12" n goes from 1 to 1 * 10 + 2 = 12.
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

UINT VirtualKeyFromBrowser(std::string_view code, std::string_view key) {
  // The letter goes before the key's position, so that the user's layout counts: on a French
  // keyboard the key with code KeyQ types a and gives 'A'.
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<UINT>(c);
  }
  // Reached for letters outside A to Z. A Cyrillic letter takes two bytes in UTF-8, so key.size()
  // is not 1 and the position decides.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return static_cast<UINT>(code[3]);
  if (const auto d = Numbered(code, "Digit"); d && *d <= 9) return static_cast<UINT>('0' + *d);
  if (const auto d = Numbered(code, "Numpad"); d && *d <= 9) return static_cast<UINT>(0x60 + *d);
  // F1 gives 0x70 and F24 gives 0x87; F0 or F25 would fall through to the table.
  if (const auto f = Numbered(code, "F"); f && *f >= 1 && *f <= 24) return static_cast<UINT>(0x70 + *f - 1);
  const auto it = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const Named& n) { return n.code == code; });
  // 0 stands for a key that none of the steps knows.
  return it == std::end(kNamed) ? 0 : it->vk;
}

std::optional<std::uint8_t> Windows1252FromCodePoint(char32_t cp) {
  // Control characters such as Tab and Enter yield no character. Neither does 0, which an event
  // carries when nothing was typed.
  if (cp < 0x20 || cp == 0x7F) return std::nullopt;
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<std::uint8_t>(cp);
  // Code points 0x80 to 0x9F are not taken over directly, since Windows-1252 gives those codes to
  // other characters; the search finds the byte whose character is cp.
  for (int code = 0x80; code < 0xA0; ++code) {
    if (Cp1252ToUnicode(static_cast<unsigned char>(code)) == cp) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

/*
 * Lets the shared dispatch table decide first, then refines its answer: a run with a window number
 * becomes a preview, and lines the table gives no mode are tried as blank or as /a.
 */
#include "app/WindowsCommandLine.h"

#include <cstring>
#include <limits>

#include "app/CommandLine.h"

// "/p:1234" and "/p 1234" both give 1234; "/p 12x" gives 0.
std::uintptr_t WindowNumberAfterSwitch(const char* commandLine) {
  if (!commandLine || std::strlen(commandLine) < 2) return 0;
  const char* p = commandLine + 2;
  if (*p == ':') ++p;
  while (*p == ' ' || *p == '\t') ++p;
  std::uintptr_t value = 0;
  bool digits = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // The limit is tested before multiplying, so value * 10 + digit cannot wrap round.
    const auto digit = static_cast<std::uintptr_t>(*p - '0');
    // A number too large for a window handle names no window.
    if (value > (std::numeric_limits<std::uintptr_t>::max() - digit) / 10) return 0;
    value = value * 10 + digit;
    digits = true;
  }
  // Anything but blanks after the number: not a window number.
  while (*p == ' ' || *p == '\t') ++p;
  return digits && *p == '\0' ? value : 0;
}

WindowsCommand ReadWindowsCommandLine(const char* commandLine) {
  const char* text = commandLine ? commandLine : "";
  switch (ModeFromCommandLine(text)) {
    case SaverMode::Configure:
      return {WindowsMode::Configure, WindowNumberAfterSwitch(text)};
    case SaverMode::Run: {
      // The table also accepts 'P' after any first character, so the switch character is checked
      // again: "xP 12" stays full-screen.
      const bool preview = (text[0] == '-' || text[0] == '/') && (text[1] == 'p' || text[1] == 'P');
      const std::uintptr_t window = preview ? WindowNumberAfterSwitch(text) : 0;
      if (window) return {WindowsMode::Preview, window};
      return {WindowsMode::FullScreen, 0};
    }
    case SaverMode::None:
      break;
  }
  // Where the table gives no mode.
  if (text[std::strspn(text, " \t")] == '\0') return {WindowsMode::Configure, 0};
  if ((text[0] == '-' || text[0] == '/') && (text[1] == 'a' || text[1] == 'A')) {
    return {WindowsMode::ChangePassword, WindowNumberAfterSwitch(text)};
  }
  return {WindowsMode::None, 0};
}

// The command line in XScreenSaver's way, read before the Windows-style
// switches: where a module draws (--root, -window-id ID) and the options
// that override the settings file for one run (--stars N, --glimmets ...).
// Whatever is left is the Windows-style command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct XScreenSaverOptions {
  // Module mode: the daemon's or the settings program's window; 0 stands for the root window.
  std::optional<std::uint64_t> moduleWindow;
  // Settings given for this run: key name and value as the file would store it.
  std::vector<std::pair<std::string, int>> overrides;
  // The words that are not ours, joined with blanks, for the Windows-style dispatch.
  std::string windowsCommandLine;
};

// Reads `args` (the program's arguments, its name left out). `xscreensaverWindow`
// is the environment's XSCREENSAVER_WINDOW (null when unset): the window --root
// means when the daemon gives one. Null with a one-line reason in `error` for a
// switch or value that cannot be used.
std::optional<XScreenSaverOptions> ReadXScreenSaverOptions(const std::vector<std::string>& args,
                                                           const char* xscreensaverWindow, std::string& error);

// A window id as X programs write it: decimal, or hexadecimal after 0x.
std::optional<std::uint64_t> ParseWindowId(const std::string& text);

// The options for --help.
extern const char* const kXScreenSaverOptionsHelp;

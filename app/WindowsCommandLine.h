// The screen-saver command line as Windows writes it. The dispatch table of
// CommandLine.h stays as it is; the Windows build reads these forms on top:
//   (nothing)                 configure: what Windows' "Configure" on the file starts
//   /c:HWND, /c HWND          configure, the dialogs owned by that window
//   /p HWND, /p:HWND          the table's run mode, drawn in a child of that window (the preview)
//   /a HWND                   the change-password dialog, owned by that window (no mode in the table)
// A /p without a window number runs full-screen, as the table says.
#pragma once

#include <cstdint>

enum class WindowsMode { None, FullScreen, Preview, Configure, ChangePassword };

struct WindowsCommand {
  WindowsMode mode = WindowsMode::None;
  std::uintptr_t window = 0;  // the window named after the switch; 0 for none
  friend bool operator==(const WindowsCommand&, const WindowsCommand&) = default;
};

WindowsCommand ReadWindowsCommandLine(const char* commandLine);

// The window number after the first two characters: a ':' or blanks, then decimal digits; 0 when there is none.
std::uintptr_t WindowNumberAfterSwitch(const char* commandLine);

// What passes between the Win32 backend and its Windows side. The platform's
// own types imitate Windows' and cannot share a translation unit with
// <windows.h>, so the files that include it see only these plain forms.
#pragma once

#include <cstdint>
#include <string>

namespace win32 {

struct NativeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const NativeRect&, const NativeRect&) = default;
};

// One of the platform's top-level windows, in screen pixels.
struct NativeWindowInfo {
  std::uintptr_t id = 0;
  std::string title;
  NativeRect rect;
  bool visible = false;
  bool topmost = false;
  bool fullScreen = false;
  NativeRect dragArea;  // the window's own caption bar, window coordinates; empty for none
};

struct NativeInput {
  enum class Kind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, AppDeactivated, AppActivated, Expose, Close, Quit };
  Kind kind = Kind::KeyDown;
  unsigned vk = 0;
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
  std::uint8_t ch = 0;
  int x = 0;
  int y = 0;
  int button = 0;
  std::uintptr_t window = 0;  // Close: the platform window asked to close
};

// The platform's screen seen through its palette: 0x00RRGGBB pixels, rows top-down, `width` to a row.
struct NativeScreen {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// The window a mode of the Windows command line names.
struct HostWindow {
  enum class Role {
    None,
    Preview,  // /p: the scene lives in a child window filling it, takes no input, ends with it
    Owner,    // /c and /a: the dialogs are owned by it
  };
  Role role = Role::None;
  std::uintptr_t hwnd = 0;
};

}  // namespace win32

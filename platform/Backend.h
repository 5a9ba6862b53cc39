// The seam between the platform core and a display backend (headless or
// SDL2). The core owns the message queue and loop; a backend feeds it input
// and the time, sleeps when asked, and shows the palette screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Screen.h"
#include "platform/WinTypes.h"

struct InputEvent {
  enum class Kind {
    KeyDown,         // vk, alt (WM_SYSKEYDOWN when alt), shift, ctrl
    KeyUp,
    Char,            // ch: a Windows-1252 character typed
    MouseMove,       // x, y: screen coordinates
    ButtonDown,      // button: 0 left, 1 middle, 2 right; x, y
    ButtonUp,
    AppDeactivated,  // another application became active
    AppActivated,
    Expose,          // the backend lost what it showed: repaint everything
    Close,           // window: the desktop asks to close it (a window manager's close); null for the active one
    Quit,            // the session ends (the system shuts the program down); a window's close is Close
  };
  Kind kind = Kind::KeyDown;
  UINT vk = 0;
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
  std::uint8_t ch = 0;
  int x = 0;
  int y = 0;
  int button = 0;
  HWND window = nullptr;
};

// What a backend needs to know of a top-level window to show it.
struct TopLevelWindowInfo {
  HWND hwnd = nullptr;
  std::string title;
  RECT rect;           // screen coordinates
  bool visible = false;
  bool topmost = false;
  bool fullScreen = false;  // popup covering the screen: the saver window
  // A caption bar the program draws itself (window coordinates; empty for none):
  // the backend shows such a window without decorations of its own and lets the bar move it.
  RECT dragArea;
  // The program's active window: the backend gives its desktop window the keyboard.
  bool active = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Milliseconds since the backend started (the system tick count).
  virtual DWORD Now() = 0;
  // Blocks until an event is available or the tick count reaches `until` (forever when empty).
  virtual void WaitForEvent(std::optional<DWORD> until) = 0;
  virtual bool PollEvent(InputEvent& event) = 0;
  // Shows what changed on the screen since the last call.
  virtual void Present(PaletteScreen& screen) = 0;
  // Top-level windows changed (created, moved, shown, retitled, destroyed, z-order); list is top first.
  virtual void TopLevelWindowsChanged(const std::vector<TopLevelWindowInfo>& windows) { (void)windows; }
  // The desktop's own blanking is held off while the saver runs.
  virtual void SetScreenSaverRunning(bool running) { (void)running; }
  virtual void SetCursorVisible(bool visible) { (void)visible; }
  // Keyboard and pointer go to us only (password protection).
  virtual void GrabInput(bool grab) { (void)grab; }
  virtual void Beep(UINT type) { (void)type; }
  // Sound: a RIFF WAVE image in memory, played in the background.
  virtual bool PlaySound(std::span<const std::uint8_t> wave) = 0;
  virtual void StopSound() = 0;
  virtual bool SoundPlaying() = 0;
  // A module's window, which the screen stands for, changed size: true once per change, with
  // the new size. The backend has asked the loop to end; the module starts again at that size.
  virtual bool TakeResize(int& width, int& height) {
    (void)width;
    (void)height;
    return false;
  }
};

// The backend in use. Installed once before the framework starts.
Backend& TheBackend();
void InstallBackend(Backend* backend);
bool HasBackend();

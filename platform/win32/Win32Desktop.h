// The Windows side of the Win32 backend: real windows, the message queue, the
// wait on it, and the 8-bit screen shown through GDI. Only plain types cross
// this header; <windows.h> stays in the .cpp.
//
// Run mode (a visible full-screen window): one top-most borderless window
// covers the whole virtual screen in black and shows the platform's screen on
// the primary monitor, at the whole-number scale; dialogs over the scene are
// part of that screen. Preview: the same, in a child window filling the host's
// client area, at the host's size (under Wine, which draws no child of another
// process's window, an owned window kept over that area). Otherwise each
// visible top-level window is a borderless window of its own, dragged by the
// caption bar it draws.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/NativeTypes.h"

namespace win32 {

class Win32Desktop {
 public:
  // Null, with a reason in `error`, when the host window is gone or no window class can be made.
  static std::unique_ptr<Win32Desktop> Open(const HostWindow& host, std::string& error);
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;
  ~Win32Desktop();

  // The platform screen's size in its own pixels.
  int ScreenWidth() const { return m_screenWidth; }
  int ScreenHeight() const { return m_screenHeight; }
  int Scale() const { return m_scale; }

  std::uint32_t Now() const;
  // Until a message arrives or the tick count reaches `until` (forever when empty).
  void Wait(std::optional<std::uint32_t> until);
  bool Poll(NativeInput& input);
  void Update(const std::vector<NativeWindowInfo>& windows);
  // Shows the rectangles of `screen` that changed (or everything, when `all`); the pixels stay put
  // until the next call, and repaints read them.
  void Present(const NativeScreen& screen, std::span<const NativeRect> dirty, bool all);
  void SetCursorVisible(bool visible);
  void Grab(bool grab);

  // Called from the window procedure.
  struct Shown;
  std::intptr_t Handle(void* hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

 private:
  Win32Desktop() = default;
  Shown* Find(void* hwnd);
  Shown* FullScreen();
  void* MakeWindow(const std::wstring& title, const NativeRect& at, bool fullScreen);
  void Draw(void* dc, Shown& shown, const NativeRect& area);
  void DrawAll(Shown& shown);
  void Push(const NativeInput& input) { m_pending.push_back(input); }
  void PushMouse(Shown& shown, NativeInput::Kind kind, int button, std::intptr_t lParam);
  void QuitOnce();
  void ApplyCursor();
  bool CursorShown();
  void CheckHost();
  // The host's client area's top-left on the desktop.
  std::pair<int, int> HostClientOrigin() const;

  HostWindow m_host;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  int m_scale = 1;
  std::uint64_t m_start = 0;
  std::vector<std::unique_ptr<Shown>> m_shown;
  std::deque<NativeInput> m_pending;
  NativeScreen m_screen;  // the screen last presented, for repaints
  std::optional<std::pair<int, int>> m_lastMouse;
  bool m_cursorWanted = true;
  bool m_dialogOverScene = false;
  bool m_grab = false;
  bool m_active = false;
  bool m_quitSent = false;
};

// Tells Windows that a screen saver runs (SPI_SETSCREENSAVERRUNNING), where it still takes it.
void NoteScreenSaverRunning(bool running);

}  // namespace win32

// Window-manager types and constants beyond the basic ones: the message
// record, the creation record, cursors, hit-test codes, message retrieval
// flags and the rectangle helpers of the user interface library.
#pragma once

#include <algorithm>

#include "platform/WinTypes.h"

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  UINT hMenu = 0;  // menu, or the child window's id
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// More messages.
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;

// Hit-test codes of WM_SETCURSOR.
inline constexpr UINT HTERROR = static_cast<UINT>(-2);
inline constexpr UINT HTNOWHERE = 0;
inline constexpr UINT HTCLIENT = 1;

// Mouse-key flags of the mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// Key-message flag: Alt was down (bit 29 of lParam, bit 13 of the flags word).
inline constexpr DWORD KF_ALTDOWN = 0x2000;
inline constexpr UINT VK_F4 = 0x73;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

// Stock cursors, by the numbers the original platform gives them.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;

// More ShowWindow commands.
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// More SetWindowPos flags and positions.
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<std::intptr_t>(1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));

// Message boxes.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Rectangle helpers (right and bottom exclusive).
inline BOOL IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT MakeRect(int l, int t, int r, int b) {
  return RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
              static_cast<std::int16_t>(b)};
}
inline RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r = MakeRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom));
  return IsRectEmpty(r) ? RECT{} : r;
}
// The smallest rectangle holding both; an empty rectangle adds nothing.
inline RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsRectEmpty(a)) return IsRectEmpty(b) ? RECT{} : b;
  if (IsRectEmpty(b)) return a;
  return MakeRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}
inline RECT OffsetRectBy(const RECT& r, int dx, int dy) {
  return MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}
inline BOOL PtInRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The standard handler signature of each window message and how its
// parameters are unpacked, for MessageMap<T>::On<Message>.
#pragma once

#include "platform/Dc.h"
#include "platform/MessageMap.h"
#include "platform/Window.h"

namespace crackers {

// Each half is sign-extended, because a captured mouse can be left of or above the client area: a
// low word of 0xFFFB becomes x = -5, not 65531.
inline POINT PointOf(LPARAM l) {
  const auto v = static_cast<DWORD>(l);
  return POINT{static_cast<std::int16_t>(LOWORD(v)), static_cast<std::int16_t>(HIWORD(v))};
}
// Takes an integer, so a handle can come from either parameter; an LPARAM is cast to unsigned
// first.
inline HWND HwndOf(std::uintptr_t v) { return reinterpret_cast<HWND>(v); }

// void OnX()
struct NoArgs {
  // MessageMap<T>::On takes its argument as this type, so a handler with another signature fails
  // to compile.
  template <class T>
  using Handler = void (T::*)();
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM, LPARAM) {
    (t.*h)();
    // This becomes the message's result. Dispatch stops at the first matching entry whatever the
    // value, so a base class's handler runs only if this one calls it.
    return 0;
  }
};

// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
struct Key {
  // The repeat count is the low word of lParam and the flags are the high word: 0xC0000001, a key
  // release, gives nRepCnt 1 and nFlags 0xC000. Handlers therefore test the flag bits shifted down
  // by 16.
  template <class T>
  using Handler = void (T::*)(UINT, UINT, UINT);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    (t.*h)(static_cast<UINT>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
    return 0;
  }
};

// void OnMouseMove(UINT nFlags, POINT point), client coordinates
struct Mouse {
  template <class T>
  using Handler = void (T::*)(UINT, POINT);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    (t.*h)(static_cast<UINT>(w), PointOf(l));
    return 0;
  }
};

// void OnSetFocus(CWnd* other)
struct FocusChange {
  // The other window is the one losing the focus for WM_SETFOCUS and the one gaining it for
  // WM_KILLFOCUS.
  template <class T>
  using Handler = void (T::*)(CWnd*);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM) {
    (t.*h)(CWnd::FromHandle(HwndOf(w)));
    return 0;
  }
};

}  // namespace crackers

// Each specialisation inherits Handler and Call from a shared shape. A further message with one of
// these signatures needs only such a line; without it, On for that message does not compile.
template <> struct Cracker<WM_DESTROY> : crackers::NoArgs {};
template <> struct Cracker<WM_NCDESTROY> : crackers::NoArgs {};
template <> struct Cracker<WM_PAINT> : crackers::NoArgs {};
template <> struct Cracker<WM_CLOSE> : crackers::NoArgs {};
template <> struct Cracker<WM_KEYDOWN> : crackers::Key {};
template <> struct Cracker<WM_KEYUP> : crackers::Key {};
template <> struct Cracker<WM_SYSKEYDOWN> : crackers::Key {};
template <> struct Cracker<WM_SYSKEYUP> : crackers::Key {};
// For the character messages nChar is a character code, not a virtual key.
template <> struct Cracker<WM_CHAR> : crackers::Key {};
template <> struct Cracker<WM_SYSCHAR> : crackers::Key {};
template <> struct Cracker<WM_MOUSEMOVE> : crackers::Mouse {};
template <> struct Cracker<WM_LBUTTONDOWN> : crackers::Mouse {};
template <> struct Cracker<WM_LBUTTONUP> : crackers::Mouse {};
template <> struct Cracker<WM_MBUTTONDOWN> : crackers::Mouse {};
template <> struct Cracker<WM_MBUTTONUP> : crackers::Mouse {};
template <> struct Cracker<WM_RBUTTONDOWN> : crackers::Mouse {};
template <> struct Cracker<WM_RBUTTONUP> : crackers::Mouse {};
template <> struct Cracker<WM_SETFOCUS> : crackers::FocusChange {};
template <> struct Cracker<WM_KILLFOCUS> : crackers::FocusChange {};

// int OnCreate(LPCREATESTRUCT): 0 to go on, -1 to fail the creation.
template <>
struct Cracker<WM_CREATE> {
  template <class T>
  using Handler = int (T::*)(LPCREATESTRUCT);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM, LPARAM l) {
    // The handler's result is passed on unchanged, since the creation depends on it.
    return (t.*h)(reinterpret_cast<LPCREATESTRUCT>(l));
  }
};

// BOOL OnEraseBkgnd(CDC* dc)
template <>
struct Cracker<WM_ERASEBKGND> {
  template <class T>
  using Handler = BOOL (T::*)(CDC*);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM) {
    CDC dc(reinterpret_cast<HDC>(w));  // borrowed: the sender releases it
    const BOOL erased = (t.*h)(&dc);
    // Has to come after the handler and before dc goes out of scope, so that the wrapper no longer
    // holds the sender's handle when it is destroyed.
    dc.Detach();
    return erased;
  }
};

// void OnSize(UINT nType, int cx, int cy)
template <>
struct Cracker<WM_SIZE> {
  // Width and height are unsigned words, unlike mouse coordinates: 40000 stays 40000 and does not
  // turn negative.
  template <class T>
  using Handler = void (T::*)(UINT, int, int);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    (t.*h)(static_cast<UINT>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
    return 0;
  }
};

// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
template <>
struct Cracker<WM_SETCURSOR> {
  template <class T>
  using Handler = BOOL (T::*)(CWnd*, UINT, UINT);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    const auto v = static_cast<DWORD>(l);
    // The sign extension makes hit equal to the constant converted to UINT: -2 travels as 0xFFFE
    // and arrives as 0xFFFFFFFE.
    const UINT hit = static_cast<std::int16_t>(LOWORD(v));  // HTERROR is negative
    // The answer is returned because TRUE means that the cursor has been dealt with.
    return (t.*h)(CWnd::FromHandle(crackers::HwndOf(w)), hit, HIWORD(v));
  }
};

// void OnSysCommand(UINT nID, LPARAM lParam)
template <>
struct Cracker<WM_SYSCOMMAND> {
  // nID is passed on with its low four bits unmasked; Windows may use them internally, so a
  // comparison with an SC_ value should mask them off.
  template <class T>
  using Handler = void (T::*)(UINT, LPARAM);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    (t.*h)(static_cast<UINT>(w), l);
    return 0;
  }
};

// void OnTimer(UINT nIDEvent)
template <>
struct Cracker<WM_TIMER> {
  template <class T>
  using Handler = void (T::*)(UINT);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM) {
    (t.*h)(static_cast<UINT>(w));
    return 0;
  }
};

// BOOL OnNcActivate(BOOL bActive): FALSE refuses a deactivation.
template <>
struct Cracker<WM_NCACTIVATE> {
  template <class T>
  using Handler = BOOL (T::*)(BOOL);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM) {
    // Any nonzero wParam arrives as exactly TRUE, so the handler may compare it. Its answer must
    // be returned, or a refusal would be lost.
    return (t.*h)(w ? TRUE : FALSE);
  }
};

// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
template <>
struct Cracker<WM_ACTIVATE> {
  template <class T>
  using Handler = void (T::*)(UINT, CWnd*, BOOL);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    // wParam packs two values here, so the other window comes in lParam, unlike in the focus
    // messages. For example, 0x00010002 gives nState 2 and bMinimized TRUE.
    const auto v = static_cast<DWORD>(w);
    (t.*h)(LOWORD(v), CWnd::FromHandle(crackers::HwndOf(static_cast<std::uintptr_t>(l))), HIWORD(v) ? TRUE : FALSE);
    return 0;
  }
};

// void OnActivateApp(BOOL bActive, HTASK hTask)
template <>
struct Cracker<WM_ACTIVATEAPP> {
  template <class T>
  using Handler = void (T::*)(BOOL, HTASK);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    (t.*h)(w ? TRUE : FALSE, reinterpret_cast<HTASK>(l));
    return 0;
  }
};

// void OnShowWindow(BOOL bShow, UINT nStatus)
template <>
struct Cracker<WM_SHOWWINDOW> {
  // nStatus is 0 when the message comes from a ShowWindow call.
  template <class T>
  using Handler = void (T::*)(BOOL, UINT);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM l) {
    (t.*h)(w ? TRUE : FALSE, static_cast<UINT>(l));
    return 0;
  }
};

// void OnEnable(BOOL bEnable)
template <>
struct Cracker<WM_ENABLE> {
  template <class T>
  using Handler = void (T::*)(BOOL);
  template <class T>
  static LRESULT Call(T& t, Handler<T> h, WPARAM w, LPARAM) {
    (t.*h)(w ? TRUE : FALSE);
    return 0;
  }
};

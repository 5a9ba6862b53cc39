// CWnd: the framework object of a window, its message entry and the
// default processing of messages.
#include "platform/Window.h"

#include <cstring>
#include <vector>

#include "platform/Cursor.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Timers.h"
#include "platform/WindowClass.h"
#include "platform/WindowManager.h"

// An object that only names a handle (stock z-order positions, windows of other instances).
struct HandleOnlyWnd : CWnd {
  // Only stores the handle and does not link itself to a window record, so the ownership test in
  // ~CWnd fails and destroying this object leaves the window alone.
  explicit HandleOnlyWnd(HWND handle) : CWnd(handle) {}
};

namespace {

// The messages being handled, innermost last, for Default(). Kept outside
// the objects because a handler may destroy its own window object.
std::vector<MSG>& CurrentMessages() {
  // A handler that sends another message adds an entry, which is removed before the outer handler
  // goes on, so the last entry is the message now being handled.
  static std::vector<MSG> stack;
  return stack;
}

const HandleOnlyWnd kTop(HWND_TOP);
const HandleOnlyWnd kTopMost(HWND_TOPMOST);
const HandleOnlyWnd kNoTopMost(HWND_NOTOPMOST);
const HandleOnlyWnd kBottom(HWND_BOTTOM);

}  // namespace

const CWnd& wndTop = kTop;
const CWnd& wndTopMost = kTopMost;
const CWnd& wndNoTopMost = kNoTopMost;
const CWnd& wndBottom = kBottom;

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Only the object the window record points back to destroys the window; after Detach the window
  // outlives its former object.
  if (wm::WindowState* w = wm::Find(m_hWnd); w && w->object == this) {
    // Destroyed with its object: no more messages to this half-destroyed object.
    w->object = nullptr;
    ::DestroyWindow(m_hWnd);
  }
}

// Null both for an unknown handle and for a window that has no object attached.
CWnd* CWnd::FromHandlePermanent(HWND window) {
  const wm::WindowState* w = wm::Find(window);
  return w ? w->object : nullptr;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (window == wm::kForeignWindow) {
    // One static object serves for every window of another instance, so callers must not delete
    // it.
    static HandleOnlyWnd foreign(wm::kForeignWindow);
    return &foreign;
  }
  return FromHandlePermanent(window);
}

CWnd* CWnd::FindWindow(const char* className, const char* title) {
  return FromHandle(::FindWindow(className, title));
}
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT idOrMenu, void* param) {
  if (m_hWnd) return FALSE;
  // The returned handle is only tested here. Linking m_hWnd and the window record is left to
  // CreateWindowFor, which receives this object for it.
  const HWND h = wm::CreateWindowFor(this, exStyle, className, windowName, style, x, y, width, height, parent,
                                     idOrMenu, param);
  return h ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
  // Turns exclusive edges into a size: left 10 and right 110 give width 100. The call goes to the
  // virtual overload, so a class that overrides that one also sees creations made through this
  // one.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id, param);
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // A null insertAfter gives a null handle, which equals HWND_TOP.
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT mine;
  ::GetWindowRect(m_hWnd, &mine);
  RECT area = HasScreen() ? MakeRect(0, 0, TheScreen().Width(), TheScreen().Height()) : RECT{};
  const HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  // A hidden owner is ignored and the window is centred on the screen instead.
  if (owner && ::IsWindowVisible(owner)) ::GetWindowRect(owner, &area);
  const int w = mine.right - mine.left;
  const int h = mine.bottom - mine.top;
  // For an owner from 100 to 500 and a window 200 wide, this gives (100 + 500 - 200) / 2 = 200,
  // leaving 100 on each side.
  int x = (area.left + area.right - w) / 2;
  int y = (area.top + area.bottom - h) / 2;
  // The position so far is in screen coordinates, but a child is placed relative to its parent's
  // client area, so that area's origin is subtracted.
  if (const wm::WindowState* s = wm::Find(m_hWnd); s && s->IsChild()) {
    POINT origin{0, 0};
    wm::Manager().ClientOrigin(s->parent, origin);
    x -= origin.x;
    y -= origin.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT CWnd::SetTimer(UINT id, UINT elapse, void* callback) { return ::SetTimer(m_hWnd, id, elapse, callback); }
BOOL CWnd::KillTimer(UINT id) { return ::KillTimer(m_hWnd, id); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

int CWnd::RunModalLoop() {
  // EndModalLoop was called before the loop began. Its result is returned without handling a
  // message, and the flag is cleared so that the next call loops normally.
  if (m_pendingEnd) {
    m_pendingEnd = false;
    return m_modalResult;
  }
  // The handle is copied so that the test below still asks about the same window if m_hWnd
  // changes. The object itself has to outlive the loop, because its members are read after every
  // message.
  const HWND self = m_hWnd;
  ++m_modalDepth;
  m_modalContinue = true;
  // Stays the result when the window is destroyed without a call to EndModalLoop.
  m_modalResult = -1;
  while (m_modalContinue && IsWindow(self)) {
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // Leave WM_QUIT for the loops outside this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      m_modalResult = -1;
      break;
    }
    DispatchMessage(&msg);
  }
  --m_modalDepth;
  m_modalContinue = false;
  return m_modalResult;
}

// Only sets flags: a running loop stops once the message being dispatched has returned, and with
// no loop running the request is kept for the next RunModalLoop.
void CWnd::EndModalLoop(int result) {
  m_modalResult = result;
  if (m_modalDepth > 0) {
    m_modalContinue = false;
  } else {
    m_pendingEnd = true;
  }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto& stack = CurrentMessages();
  stack.push_back(MSG{m_hWnd, message, wParam, lParam, 0, {}});
  LRESULT result = 0;
  bool handled = false;
  // Commands skip the message map's Dispatch here and go through the virtual OnCommand; a handled
  // one returns 0.
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam) != FALSE;
  } else if (const MessageMapBase* map = GetMessageMap()) {
    // A handler that deletes this object has to leave the message marked as handled, since the
    // default processing is a call on this object.
    handled = map->Dispatch(*this, message, wParam, lParam, result);
  }
  // After a handler has run, this object may be gone: only the stack is touched.
  if (!handled) result = DefWindowProc(message, wParam, lParam);
  stack.pop_back();
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Only the low word, the command id, is passed on: 0x00010002 arrives as 2, IDCANCEL.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(static_cast<DWORD>(wParam))); }

LRESULT CWnd::Default() {
  const auto& stack = CurrentMessages();
  if (stack.empty()) return 0;
  // Uses the parameters as the message arrived, not values a handler has changed since.
  const MSG m = stack.back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MessageMapBase* CWnd::GetMessageMap() const { return nullptr; }

BOOL CWnd::Attach(HWND window) {
  wm::WindowState* w = wm::Find(window);
  // Keeps the link one to one: refuses an unknown window, an object that already has a handle and
  // a window that already has an object.
  if (!w || m_hWnd || w->object) return FALSE;
  w->object = this;
  m_hWnd = window;
  return TRUE;
}

HWND CWnd::Detach() {
  // Both ends of the link are cleared, and the window itself lives on.
  if (wm::WindowState* w = wm::Find(m_hWnd); w && w->object == this) w->object = nullptr;
  return std::exchange(m_hWnd, nullptr);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  wm::WindowState* w = wm::Find(window);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // Closing is sent on as WM_CLOSE, so a window can handle that message and stay open.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29))) {
        // The key may arrive at a child window, so the close command goes to the window that Root
        // returns for it.
        SendMessage(wm::Manager().Root(window), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_ERASEBKGND: {
      const WndClassInfo* cls = FindWndClass(w->className);
      // FALSE reports that nothing was erased, as the class has no background brush.
      if (!cls || !cls->background) return FALSE;
      const HDC dc = reinterpret_cast<HDC>(wParam);
      RECT client;
      GetClientRect(window, &client);
      const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(cls->background));
      PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
      // Puts the former object back so that the DC does not keep the class brush selected.
      SelectObject(dc, old);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing drawn, the bracket is needed: it validates the update region, which
      // would otherwise keep asking for WM_PAINT.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_NCACTIVATE:
      return TRUE;
    case WM_ACTIVATE:
      // A non-zero high word means the window is minimized, and then it does not take the focus.
      if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE && !HIWORD(static_cast<DWORD>(wParam))) {
        SetFocus(window);
      }
      return 0;
    case WM_SETCURSOR: {
      // The parent is asked first, and through this same case its own parents; a TRUE from above
      // keeps the child from setting its class cursor.
      if (w->IsChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      const WndClassInfo* cls = FindWndClass(w->className);
      if (LOWORD(static_cast<DWORD>(lParam)) == HTCLIENT && cls && cls->cursor) SetCursor(cls->cursor);
      return FALSE;
    }
    case WM_SETTEXT:
      wm::SetTitle(window, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return GetWindowText(window, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      // The length leaves out the terminating null, so a buffer for the text needs one more byte.
      return static_cast<LRESULT>(w->title.size());
    default:
      return 0;
  }
}

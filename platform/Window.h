// Windows: the handle-level calls of the window manager and CWnd, the
// framework object that owns one window and routes its messages through its
// message map to handlers, the rest to the default processing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Afx.h"
#include "platform/MessageMap.h"
#include "platform/WinUser.h"

class CDC;
class CWnd;

// --- Handle-level window calls ---------------------------------------------

BOOL IsWindow(HWND window);
BOOL DestroyWindow(HWND window);
// Returns TRUE when the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
// Sends WM_PAINT at once when the window has something to paint.
void UpdateWindow(HWND window);
// Adds rect (client coordinates; null for the whole client area) to the update region.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
// Screen coordinates (for a child window too).
BOOL GetWindowRect(HWND window, RECT* rect);
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int cx, int cy, BOOL repaint);
BOOL EnableWindow(HWND window, BOOL enable);  // TRUE when it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
std::string WindowTitle(HWND window);
DWORD GetWindowStyle(HWND window);
DWORD GetWindowExStyle(HWND window);
HWND GetParent(HWND window);  // the parent of a child, the owner of a top-level window
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
// Top-level windows, top of the z-order first.
std::vector<HWND> TopLevelWindows();
// Children of a window, top of their z-order first.
std::vector<HWND> ChildWindows(HWND parent);

HWND SetFocus(HWND window);  // returns the window that had the focus
// Negative while the key is held: VK_SHIFT and VK_CONTROL, as the last key event reported them.
std::int16_t GetKeyState(int vk);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// The deepest visible window at a screen point.
HWND WindowFromPoint(POINT screenPoint);

// Top-level windows of this program and of its other running instances for
// this user, by exact title (the class name is not kept across processes and
// must be null or match). A window of another instance is a handle for which
// IsWindow is FALSE here.
HWND FindWindow(const char* className, const char* title);

// The default processing of every message.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The paint bracket: erases when asked for, hands out the update rectangle
// and validates it; EndPaint releases the device context.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Non-client frame widths of a window style: client = window rect minus these.
RECT NonClientInsets(DWORD style, DWORD exStyle);
inline constexpr int kCaptionHeight = 18;

// --- CWnd ---------------------------------------------------------------------

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT: as in the framework

  // The object of a window of this program; a stand-in object for windows of
  // other instances; null for no window.
  static CWnd* FromHandle(HWND window);
  static CWnd* FromHandlePermanent(HWND window);
  static CWnd* FindWindow(const char* className, const char* title);
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  static CWnd* GetCapture();

  virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, UINT idOrMenu, void* param = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();

  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }
  void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ClientToScreen(POINT* p) const { ::ClientToScreen(m_hWnd, p); }
  void ScreenToClient(POINT* p) const { ::ScreenToClient(m_hWnd, p); }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
  }
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
  // Centres the window over its owner (or the screen when it has none).
  void CenterWindow(CWnd* alternateOwner = nullptr);
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  void SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }
  void GetWindowText(CString& text) const { text = CString(::WindowTitle(m_hWnd)); }
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  DWORD GetStyle() const { return ::GetWindowStyle(m_hWnd); }
  DWORD GetExStyle() const { return ::GetWindowExStyle(m_hWnd); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

  UINT SetTimer(UINT id, UINT elapse, void* callback = nullptr);
  BOOL KillTimer(UINT id);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Modal loops: runs the message loop until EndModalLoop, the window's
  // destruction or WM_QUIT (re-posted so that outer loops end too, result -1).
  virtual int RunModalLoop();
  virtual void EndModalLoop(int result);
  bool InModalLoop() const { return m_modalDepth > 0; }

  // Message entry: the message map, then the default processing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Commands not handled by the window's own map go here (frames hand them to the application).
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // Called after the window has been destroyed; frames delete themselves here.
  virtual void PostNcDestroy() {}

  // Takes over or gives up a window handle (windows created without an object, tests).
  BOOL Attach(HWND window);
  HWND Detach();

 protected:
  // The default processing of the message being handled.
  LRESULT Default();
  const MessageMapBase* GetMessageMap() const override;

 public:
  // Standard handlers: each does the default processing. Derived classes
  // name their own in their message map and call these as "the framework's handling".
  int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
  void OnDestroy() { Default(); }
  void OnNcDestroy() { Default(); }
  void OnPaint() { Default(); }
  BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
  void OnSize(UINT, int, int) { Default(); }
  void OnSetFocus(CWnd*) { Default(); }
  void OnKillFocus(CWnd*) { Default(); }
  BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
  void OnSysCommand(UINT, LPARAM) { Default(); }
  void OnTimer(UINT) { Default(); }
  BOOL OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
  void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  void OnActivateApp(BOOL, HTASK) { Default(); }
  void OnClose() { Default(); }
  void OnShowWindow(BOOL, UINT) { Default(); }
  void OnEnable(BOOL) { Default(); }
  void OnKeyDown(UINT, UINT, UINT) { Default(); }
  void OnKeyUp(UINT, UINT, UINT) { Default(); }
  void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
  void OnSysKeyUp(UINT, UINT, UINT) { Default(); }
  void OnChar(UINT, UINT, UINT) { Default(); }
  void OnSysChar(UINT, UINT, UINT) { Default(); }
  void OnMouseMove(UINT, POINT) { Default(); }
  void OnLButtonDown(UINT, POINT) { Default(); }
  void OnLButtonUp(UINT, POINT) { Default(); }
  void OnMButtonDown(UINT, POINT) { Default(); }
  void OnMButtonUp(UINT, POINT) { Default(); }
  void OnRButtonDown(UINT, POINT) { Default(); }
  void OnRButtonUp(UINT, POINT) { Default(); }

 private:
  int m_modalDepth = 0;
  bool m_modalContinue = false;
  int m_modalResult = -1;
  bool m_pendingEnd = false;  // EndModalLoop before the loop started

 protected:
  // The stock positions below and the stand-in for windows of other instances.
  explicit CWnd(HWND handle) : m_hWnd(handle) {}
  friend struct HandleOnlyWnd;
};

// The stock z-order positions as window objects, for CWnd::SetWindowPos.
extern const CWnd& wndTop;
extern const CWnd& wndTopMost;
extern const CWnd& wndNoTopMost;
extern const CWnd& wndBottom;

#include "platform/MessageCrackers.h"

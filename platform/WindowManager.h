// The window manager's own state: every window of the program, the z-order,
// focus, activation, capture and the pointer. Internal to the platform
// core; the rest of the program uses the calls of Window.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/WinUser.h"
#include "platform/WindowRegistry.h"

class CWnd;

namespace wm {

struct WindowState {
  HWND hwnd = nullptr;
  CWnd* object = nullptr;
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  RECT rect;             // window rectangle: parent's client coordinates for a child, screen for a top-level window
  HWND parent = nullptr;  // of a child window
  HWND owner = nullptr;   // of a top-level window
  bool visible = false;
  bool enabled = true;
  bool maximized = false;
  bool destroying = false;
  bool creationFailed = false;  // WM_CREATE refused: the object is not handed to PostNcDestroy
  RECT update;           // bounding box of the update region, client coordinates
  bool erase = false;    // the update region still needs WM_ERASEBKGND
  std::vector<HWND> children;  // top of the z-order first
  std::unique_ptr<TitleEntry> titleEntry;  // the title as seen by other instances
  RECT dragArea;  // caption bar drawn by the window itself (window coordinates)

  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

class WindowManager : public WindowGeometry {
 public:
  std::map<std::uintptr_t, std::unique_ptr<WindowState>> windows;
  std::vector<HWND> topLevel;  // top of the z-order first
  std::uintptr_t nextHandle = 0x100;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND lastActive = nullptr;  // active window while another application is in front
  HWND capture = nullptr;
  bool appActive = false;
  POINT pointer{-1, -1};
  bool shiftDown = false;  // modifier state of the last key event
  bool ctrlDown = false;
  // The window that got the key now held down: the characters typed with it go there too,
  // even when the key moved the focus (as characters translated from a key do).
  HWND charTarget = nullptr;
  // That key was pressed with Alt (and without Ctrl, which makes AltGr characters):
  // its characters are system characters, whether or not they carry Alt themselves.
  bool charFromAltKey = false;
  UINT buttons = 0;  // MK_* of the buttons held
  HWND underPointer = nullptr;

  WindowState* Find(HWND window) const;
  // The window's children (or the top-level windows for null), top first.
  std::vector<HWND>& Siblings(const WindowState& w);
  HWND Root(HWND window) const;  // the top-level window holding it
  RECT ClientRectScreen(const WindowState& w) const;  // client area in screen coordinates
  RECT WindowRectScreen(const WindowState& w) const;
  bool ReallyVisible(const WindowState& w) const;  // it and all its parents visible
  bool ReallyEnabled(const WindowState& w) const;  // it and all its parents enabled
  // Places a top-level window at the top of its band (top-most or not), its owned windows above it.
  void BringToTop(HWND window);
  void NotifyBackend() const;
  // Invalidates what a window covered (screen rectangle) in every window below it.
  void ExposeBelow(HWND window, const RECT& screenRect);

  // WindowGeometry
  bool IsWindow(HWND window) const override { return Find(window) != nullptr; }
  bool ClientOrigin(HWND window, POINT& origin) const override;
  bool ClientSize(HWND window, SIZE& size) const override;
  std::vector<RECT> VisibleClientRects(HWND window) const override;
  // A fingerprint of every window's place, style, visibility and z-order (and the screen's
  // size): device contexts keep their visible areas while it stays the same.
  std::uint64_t Generation() const override;
};

WindowManager& Manager();
// The handle that stands for any window of another instance (IsWindow is FALSE for it).
extern const HWND kForeignWindow;
// Removes queued messages of a window that is being destroyed (MessageQueue.cpp).
void PurgeMessages(HWND window);
// WM_SETTEXT's default: keeps the title and tells other instances (WindowAttributes.cpp).
void SetTitle(HWND window, const char* text);
// Marks the caption bar that a top-level window draws itself (dialogs), for the backend.
void SetDragArea(HWND window, const RECT& area);
WindowState* Find(HWND window);
bool IsSelfOrDescendant(HWND window, HWND ancestor);
// Screen rectangles of `area` not covered by any of `covers`.
std::vector<RECT> Subtract(std::vector<RECT> area, const RECT& cover);

// Painting (Paint.cpp): whether a window in the filter needs WM_PAINT.
bool TakePaint(HWND filter, MSG& out);
// Activation (Focus.cpp).
void Activate(HWND window, bool byMouse);
void OnWindowHidden(HWND window);
void OnWindowDestroying(HWND window);
void AppActivation(bool active);
// Input (Input.cpp): turns one backend event into messages; false when there was none.
bool RouteNextInput(std::vector<MSG>& out);
void UpdateCursorForPointer();
// Creates a window for the object (WM_CREATE included); null on failure.
HWND CreateWindowFor(CWnd* object, DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, UINT id, void* param);
// The framework's part once a window is gone (WinApp.cpp): the main window ends the message loop.
void WindowGone(CWnd* object);
// Forgets every window without sending messages (test tear-down).
void Reset();
// Destroys every top-level window the usual way, so that frames delete their
// objects, then forgets what is left (Reset) and empties the message queue:
// what runs next starts as in a fresh process.
void DestroyAllAndReset();

}  // namespace wm

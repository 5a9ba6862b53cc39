// Titles, styles, ids, relations and lookup of windows, here and in the
// program's other running instances.
#include <algorithm>
#include <cstring>

#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

using wm::Manager;
using wm::WindowState;

BOOL IsWindow(HWND hwnd) { return Manager().Find(hwnd) ? TRUE : FALSE; }

// Goes through WM_SETTEXT rather than storing the title directly, so the window gets to handle the
// change; the default handling ends in wm::SetTitle. Null text is sent as an empty string.
// kForeignWindow gets FALSE here, because it has no entry in the manager.
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!IsWindow(hwnd)) return FALSE;
  return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

std::string WindowTitle(HWND hwnd) {
  const WindowState* w = Manager().Find(hwnd);
  return w ? w->title : std::string();
}

// Copies at most size - 1 characters and always terminates what it copied: the title "Hello" with
// size 4 gives n = 3 and the buffer "Hel". An unknown window reads like one with an empty title,
// while a null buffer or a size below 1 returns with nothing written.
int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const std::string t = WindowTitle(hwnd);
  const int n = std::min<int>(static_cast<int>(t.size()), size - 1);
  std::memcpy(buffer, t.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(WindowTitle(hwnd).size()); }

// Creation strips WS_VISIBLE from the stored style, so visibility is merged back in from its own
// flag here.
DWORD GetWindowStyle(HWND hwnd) {
  const WindowState* w = Manager().Find(hwnd);
  return w ? (w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED)) : 0;
}

DWORD GetWindowExStyle(HWND hwnd) {
  const WindowState* w = Manager().Find(hwnd);
  return w ? w->exStyle : 0;
}

HWND GetParent(HWND hwnd) {
  const WindowState* w = Manager().Find(hwnd);
  if (!w) return nullptr;
  return w->IsChild() ? w->parent : w->owner;
}

// Searches direct children only, from the bottom of the z-order. New children are inserted at the
// top, so when two share an id the one created first wins, as long as nothing has been raised
// since.
HWND GetDlgItem(HWND parent, int id) {
  const WindowState* w = Manager().Find(parent);
  if (!w) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (static_cast<int>(Manager().Find(*it)->id) == id) return *it;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  const WindowState* w = Manager().Find(hwnd);
  return w ? static_cast<int>(w->id) : 0;
}

namespace wm {
// The one handle that stands for any window of another instance.
const HWND kForeignWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7FFF0000));
}  // namespace wm

// A null argument matches anything, and the comparison is exact and case-sensitive. The list runs
// from the top of the z-order, so the uppermost match is returned.
HWND FindWindow(const char* className, const char* title) {
  wm::WindowManager& m = Manager();
  for (HWND h : m.topLevel) {
    const WindowState* w = m.Find(h);
    if (title && w->title != title) continue;
    if (className && w->className != className) continue;
    return h;
  }
  // Other instances: only by title, since class names are not shared.
  if (title && !className && TitlePublished(title)) return wm::kForeignWindow;
  return nullptr;
}

void wm::SetTitle(HWND hwnd, const char* text) {
  WindowManager& m = Manager();
  WindowState* w = m.Find(hwnd);
  if (!w) return;
  w->title = text ? text : "";
  // Child titles are neither published nor reported to the backend.
  if (!w->IsChild()) {
    w->titleEntry.reset();  // the old title goes before the new one is published
    w->titleEntry = TitleEntry::Publish(w->title);
    m.NotifyBackend();
  }
}

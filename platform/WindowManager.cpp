// Window creation, destruction, z-order, position and the geometry that
// window device contexts are clipped by.
#include "platform/WindowManager.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Timers.h"
#include "platform/WinApp.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

namespace wm {

namespace {

RECT ScreenRect() {
  if (!HasScreen()) return RECT{};
  return MakeRect(0, 0, TheScreen().Width(), TheScreen().Height());
}

// Lists a window before its descendants; a handle without state is still added, but has no
// children to follow.
void CollectSubtree(const WindowManager& m, HWND h, std::vector<HWND>& out) {
  out.push_back(h);
  if (const WindowState* w = m.Find(h)) {
    for (HWND c : w->children) CollectSubtree(m, c, out);
  }
}

}  // namespace

WindowManager& Manager() {
  static WindowManager* manager = [] {
    auto* m = new WindowManager;  // lives for the whole program: window DCs may ask it at exit
    // Passes m itself, since calling Manager() here would re-enter the initialization of the
    // static.
    SetWindowGeometry(m);
    return m;
  }();
  return *manager;
}

WindowState* Find(HWND window) { return Manager().Find(window); }

WindowState* WindowManager::Find(HWND window) const {
  auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
  return it == windows.end() ? nullptr : it->second.get();
}

// Follows parent links only, so an owned window does not count as a descendant of its owner. The
// walk ends at a top-level window, whose null parent is not found.
bool IsSelfOrDescendant(HWND window, HWND ancestor) {
  for (const WindowState* w = Find(window); w; w = Find(w->parent)) {
    if (w->hwnd == ancestor) return true;
  }
  return false;
}

// Returns the live z-order list, not a copy: inserting or erasing through it restacks the windows,
// and invalidates iterators held by a caller.
std::vector<HWND>& WindowManager::Siblings(const WindowState& w) {
  if (w.IsChild()) {
    if (WindowState* p = Find(w.parent)) return p->children;
  }
  return topLevel;
}

HWND WindowManager::Root(HWND window) const {
  const WindowState* w = Find(window);
  while (w && w->IsChild() && Find(w->parent)) w = Find(w->parent);
  return w ? w->hwnd : nullptr;
}

// Climbs the parent chain together with ClientRectScreen, each calling the other one level up. A
// child at (10, 10, 60, 30) in a parent whose client area starts at (104, 124) ends up at (114,
// 134, 164, 154).
RECT WindowManager::WindowRectScreen(const WindowState& w) const {
  if (w.IsChild()) {
    if (const WindowState* p = Find(w.parent)) {
      const RECT pc = ClientRectScreen(*p);
      return OffsetRectBy(w.rect, pc.left, pc.top);
    }
  }
  return w.rect;
}

RECT WindowManager::ClientRectScreen(const WindowState& w) const {
  const RECT r = WindowRectScreen(w);
  const RECT in = NonClientInsets(w.style, w.exStyle);
  const RECT c = MakeRect(r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom);
  // A window smaller than its frame gets an empty client area instead of an inverted one: 6 wide
  // with a frame of 4 gives left 4 and right 2, and right is raised to 4.
  return MakeRect(c.left, c.top, std::max(c.left, c.right), std::max(c.top, c.bottom));
}

bool WindowManager::ReallyVisible(const WindowState& w) const {
  for (const WindowState* p = &w; p; p = p->IsChild() ? Find(p->parent) : nullptr) {
    if (!p->visible) return false;
  }
  return true;
}

bool WindowManager::ReallyEnabled(const WindowState& w) const {
  for (const WindowState* p = &w; p; p = p->IsChild() ? Find(p->parent) : nullptr) {
    if (!p->enabled) return false;
  }
  return true;
}

void WindowManager::BringToTop(HWND window) {
  WindowState* w = Find(window);
  if (!w) return;
  auto& list = Siblings(*w);
  std::erase(list, window);
  if (w->IsChild()) {
    list.insert(list.begin(), window);
    return;
  }
  auto pos = list.begin();
  // Top-most windows form the front of the list. An ordinary window goes just behind them: raising
  // B in T, A, B with T top-most gives T, B, A.
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    pos = std::find_if(list.begin(), list.end(),
                       [&](HWND h) { return !(Find(h)->exStyle & WS_EX_TOPMOST); });
  }
  list.insert(pos, window);
  // Owned windows stay above their owner.
  std::vector<HWND> owned;
  // Collected before any is raised, because the recursive calls reorder this same list.
  for (HWND h : list) {
    if (Find(h)->owner == window) owned.push_back(h);
  }
  // Raised from the lowest up, so the owned windows keep their order among themselves.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) BringToTop(*it);
}

// Sends the complete list each time, top window first, so it has to be called after any change to
// a field it reports.
void WindowManager::NotifyBackend() const {
  if (!HasBackend()) return;
  std::vector<TopLevelWindowInfo> list;
  const RECT screen = ScreenRect();
  for (HWND h : topLevel) {
    const WindowState* w = Find(h);
    list.push_back(TopLevelWindowInfo{h, w->title, w->rect, w->visible, (w->exStyle & WS_EX_TOPMOST) != 0,
                                      (w->style & WS_POPUP) && w->rect == screen, w->dragArea, h == active});
  }
  TheBackend().TopLevelWindowsChanged(list);
}

void WindowManager::ExposeBelow(HWND window, const RECT& screenRect) {
  std::vector<HWND> subtree;
  CollectSubtree(*this, window, subtree);
  for (auto& [key, w] : windows) {
    // Z-order is not checked: each visible window outside the subtree whose client area meets the
    // rectangle is invalidated, even one that was above it.
    if (std::find(subtree.begin(), subtree.end(), w->hwnd) != subtree.end() || !ReallyVisible(*w)) continue;
    const RECT c = ClientRectScreen(*w);
    const RECT hit = IntersectRects(c, screenRect);
    if (IsRectEmpty(hit)) continue;
    // InvalidateRect expects client coordinates, so the overlap is moved by the client origin.
    const RECT local = OffsetRectBy(hit, -c.left, -c.top);
    ::InvalidateRect(w->hwnd, &local, TRUE);
  }
}

bool WindowManager::ClientOrigin(HWND window, POINT& origin) const {
  const WindowState* w = Find(window);
  if (!w) return false;
  const RECT c = ClientRectScreen(*w);
  origin = POINT{c.left, c.top};
  return true;
}

bool WindowManager::ClientSize(HWND window, SIZE& size) const {
  const WindowState* w = Find(window);
  if (!w) return false;
  const RECT c = ClientRectScreen(*w);
  size = SIZE{static_cast<std::int16_t>(c.right - c.left), static_cast<std::int16_t>(c.bottom - c.top)};
  return true;
}

// Cuts each overlapped rectangle into up to four pieces that do not overlap: full-width strips
// above and below, then left and right parts between them. Taking (20, 30, 60, 70) out of (0, 0,
// 100, 100) leaves (0, 0, 100, 30), (0, 70, 100, 100), (0, 30, 20, 70) and (60, 30, 100, 70).
std::vector<RECT> Subtract(std::vector<RECT> area, const RECT& cover) {
  if (IsRectEmpty(cover)) return area;
  std::vector<RECT> out;
  for (const RECT& r : area) {
    const RECT x = IntersectRects(r, cover);
    if (IsRectEmpty(x)) {
      out.push_back(r);
      continue;
    }
    const RECT pieces[4] = {MakeRect(r.left, r.top, r.right, x.top), MakeRect(r.left, x.bottom, r.right, r.bottom),
                            MakeRect(r.left, x.top, x.left, x.bottom), MakeRect(x.right, x.top, r.right, x.bottom)};
    for (const RECT& p : pieces) {
      if (!IsRectEmpty(p)) out.push_back(p);
    }
  }
  return out;
}

// Clips the client area to the screen and to each ancestor's client area, then removes what covers
// it. The window's own children are not removed, so drawing in a parent can reach the area under
// them.
std::vector<RECT> WindowManager::VisibleClientRects(HWND window) const {
  const WindowState* w = Find(window);
  if (!w || !ReallyVisible(*w)) return {};
  RECT area = IntersectRects(ClientRectScreen(*w), ScreenRect());
  for (const WindowState* p = w->IsChild() ? Find(w->parent) : nullptr; p;
       p = p->IsChild() ? Find(p->parent) : nullptr) {
    area = IntersectRects(area, ClientRectScreen(*p));
  }
  std::vector<RECT> visible;
  if (!IsRectEmpty(area)) visible.push_back(area);
  // At each level, whatever lies above the window (or its ancestor) in z-order covers it.
  for (const WindowState* node = w; node && !visible.empty();) {
    const std::vector<HWND>& list =
        node->IsChild() && Find(node->parent) ? Find(node->parent)->children : topLevel;
    for (HWND h : list) {
      // The list runs top first, so the windows after this one lie below and cannot cover it.
      if (h == node->hwnd) break;
      const WindowState* above = Find(h);
      // The whole window rectangle covers, frame and caption included, not just the client area.
      if (above->visible) visible = Subtract(std::move(visible), WindowRectScreen(*above));
    }
    node = node->IsChild() ? Find(node->parent) : nullptr;
  }
  return visible;
}

namespace {
// The result depends on the order of the values mixed in, so swapping two windows in the z-order
// changes the fingerprint.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Packs the four edges into 16 bits each. The cast to an unsigned 16-bit value comes first so that
// a negative edge cannot spread its sign into the others: a left of -1 fills only the low 16 bits.
std::uint64_t RectBits(const RECT& r) {
  return static_cast<std::uint16_t>(r.left) | static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.top)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.right)) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.bottom)) << 48;
}

// The marker after the children keeps nesting apart from sequence: A holding B mixes differently
// from A followed by B.
std::uint64_t MixWindows(const WindowManager& m, const std::vector<HWND>& list, std::uint64_t h) {
  for (HWND hwnd : list) {
    const WindowState* w = m.Find(hwnd);
    if (!w) continue;
    h = Mix(h, reinterpret_cast<std::uintptr_t>(hwnd));
    h = Mix(h, static_cast<std::uint64_t>(w->style) << 32 | w->exStyle);
    h = Mix(h, RectBits(w->rect));
    h = Mix(h, w->visible ? 1 : 2);
    h = MixWindows(m, w->children, h);
    h = Mix(h, 3);  // end of the children
  }
  return h;
}
}  // namespace

std::uint64_t WindowManager::Generation() const {
  const std::uint64_t h = MixWindows(*this, topLevel, Mix(0, RectBits(ScreenRect())));
  return h ? h : 1;  // 0 would mean "unknown"
}

void Reset() {
  WindowManager& m = Manager();
  for (auto& [key, w] : m.windows) {
    // The objects outlive their windows here, so they must not keep handles to them.
    if (w->object) w->object->m_hWnd = nullptr;
  }
  // nextHandle is left alone, so a handle kept from before does not match a window created later.
  m.windows.clear();
  m.topLevel.clear();
  m.focus = m.active = m.lastActive = m.capture = m.underPointer = m.charTarget = nullptr;
  m.appActive = false;
  m.pointer = POINT{-1, -1};
  m.buttons = 0;
  m.shiftDown = m.ctrlDown = false;
  timers::KillAll();
}

void DestroyAllAndReset() {
  // DestroyWindow refuses a window already being destroyed, which would then stay in front for
  // good; the limit ends the loop and Reset clears the rest.
  for (int guard = 0; guard < 1000 && !TopLevelWindows().empty(); ++guard) DestroyWindow(TopLevelWindows().front());
  Reset();
  ResetMessageQueue();
}

}  // namespace wm

using wm::Manager;

// Returns widths per side, not a rectangle. The dialog frame wins over the thin border. WS_CAPTION
// combines the border and dialog frame bits, so both must be set, and a captioned window has 4 at
// the sides and 4 + kCaptionHeight at the top.
RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    frame = 4;
  } else if (style & WS_BORDER) {
    frame = 1;
  }
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  return MakeRect(frame, frame + caption, frame, frame);
}

namespace wm {

void SetDragArea(HWND window, const RECT& area) {
  WindowState* w = Manager().Find(window);
  if (!w || w->IsChild() || w->dragArea == area) return;
  w->dragArea = area;
  Manager().NotifyBackend();
}

HWND CreateWindowFor(CWnd* object, DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, UINT id, void* param) {
  WindowManager& m = Manager();
  const std::string cls = className && *className ? className : kDefaultWndClass;
  if (!FindWndClass(cls)) return nullptr;
  if ((style & WS_CHILD) && !m.Find(parent)) return nullptr;

  auto state = std::make_unique<WindowState>();
  const HWND hwnd = reinterpret_cast<HWND>(m.nextHandle++);
  state->hwnd = hwnd;
  state->object = object;
  state->className = cls;
  state->title = title ? title : "";
  // Visibility is held back until WM_CREATE has succeeded; ShowWindow then applies it from the
  // style argument.
  state->style = style & ~WS_VISIBLE;
  state->exStyle = exStyle;
  state->id = (style & WS_CHILD) ? id : 0;
  state->rect = MakeRect(x, y, x + width, y + height);
  state->enabled = !(style & WS_DISABLED);
  WindowState& w = *state;
  if (style & WS_CHILD) {
    w.parent = parent;
  } else {
    // The owner is the top-level window around the given parent, so passing a control makes its
    // dialog the owner. A null parent gives no owner.
    w.owner = m.Root(parent);
    if (const WindowState* owner = m.Find(w.owner); owner && (owner->exStyle & WS_EX_TOPMOST)) {
      w.exStyle |= WS_EX_TOPMOST;  // windows owned by a top-most window are top-most too
    }
    w.titleEntry = TitleEntry::Publish(w.title);
  }
  // The reference w stays valid after the move, because the map takes over the pointer and the
  // state itself stays where it is.
  m.windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(state));
  if (w.IsChild()) {
    m.Find(parent)->children.insert(m.Find(parent)->children.begin(), hwnd);
  } else {
    m.topLevel.push_back(hwnd);
    m.BringToTop(hwnd);
  }
  // Attached before WM_CREATE, so the object's handler can already use its handle.
  if (object) object->m_hWnd = hwnd;
  m.NotifyBackend();

  // The class name points into a local string, so a WM_CREATE handler must copy it if it wants to
  // keep it.
  CREATESTRUCT cs{param, nullptr, id, parent, height, width, y, x, style, title, cls.c_str(), exStyle};
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // Looked up again, since the handler may have destroyed the window itself. The flag must be
    // set before DestroyWindow, which reads it while tearing down.
    if (wm::WindowState* created = m.Find(hwnd)) created->creationFailed = true;
    ::DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

}  // namespace wm

namespace {

// Sends WM_DESTROY to a parent before its children and WM_NCDESTROY to the children before their
// parent. Handlers can run arbitrary code, so windows are looked up again after messages.
void DestroyTree(HWND hwnd) {
  wm::WindowManager& m = Manager();
  if (!m.Find(hwnd)) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (wm::WindowState* w = m.Find(hwnd)) {
    // A copy, because each destroyed child erases itself from the parent's list.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
      if (wm::WindowState* cw = m.Find(c)) {
        cw->destroying = true;
        DestroyTree(c);
      }
    }
  }
  wm::WindowState* w = m.Find(hwnd);
  if (!w) return;
  timers::KillWindowTimers(hwnd);
  if (m.focus == hwnd) m.focus = nullptr;
  if (m.capture == hwnd) m.capture = nullptr;
  if (m.underPointer == hwnd) m.underPointer = nullptr;
  if (m.lastActive == hwnd) m.lastActive = nullptr;
  std::erase(m.Siblings(*w), hwnd);
  w->titleEntry.reset();
  wm::PurgeMessages(hwnd);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Both are read now, since the erase below frees the state.
  CWnd* object = w->object;
  const bool creationFailed = w->creationFailed;
  m.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
  if (object) {
    object->m_hWnd = nullptr;
    // Comes before PostNcDestroy, in which an object may delete itself; nothing may touch the
    // object after that call.
    wm::WindowGone(object);
    // A window whose creation failed is not handed to PostNcDestroy: its object is still being constructed.
    if (!creationFailed) object->PostNcDestroy();
  }
}

}  // namespace

BOOL DestroyWindow(HWND window) {
  wm::WindowManager& m = Manager();
  wm::WindowState* w = m.Find(window);
  // The flag also stops re-entry: a handler that destroys its window again during the teardown
  // gets FALSE.
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  // Owned windows go first.
  if (!w->IsChild()) {
    // Collected first, because destroying them removes entries from topLevel.
    std::vector<HWND> owned;
    for (HWND h : m.topLevel) {
      if (m.Find(h)->owner == window) owned.push_back(h);
    }
    for (HWND h : owned) ::DestroyWindow(h);
  }
  wm::OnWindowDestroying(window);
  if (wm::WindowState* still = m.Find(window); still && still->visible) {
    const RECT r = m.WindowRectScreen(*still);
    // Cleared before exposing, so that the area no longer counts as covered when the windows
    // beneath are repainted.
    still->visible = false;
    m.ExposeBelow(window, r);
  }
  // Must be read before DestroyTree, which removes the state.
  const bool topLevel = !m.Find(window)->IsChild();
  DestroyTree(window);
  if (topLevel) m.NotifyBackend();
  wm::UpdateCursorForPointer();
  return TRUE;
}

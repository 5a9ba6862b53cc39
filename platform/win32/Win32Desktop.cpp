#include "platform/win32/Win32Desktop.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "platform/FloorDiv.h"
#include "platform/sdl2/DisplayScale.h"  // the same whole-number scale as on Linux; plain C++

namespace win32 {

struct Win32Desktop::Shown {
  HWND hwnd = nullptr;
  std::uintptr_t id = 0;
  std::string title;
  NativeRect rect;       // the platform window's rectangle, screen pixels
  NativeRect clip;       // the part of the screen this window shows
  int offX = 0;          // client coordinates of screen pixel (0, 0)
  int offY = 0;
  bool fullScreen = false;
  NativeRect dragArea;   // window coordinates, screen pixels
  bool closing = false;  // destroyed by us: its WM_DESTROY is no news
};

namespace {

constexpr wchar_t kWindowClass[] = L"ZumblyWindow";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* desktop = reinterpret_cast<Win32Desktop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!desktop) return DefWindowProcW(hwnd, message, wParam, lParam);
  return desktop->Handle(hwnd, message, wParam, lParam);
}

bool RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(2));
  wc.lpszClassName = kWindowClass;
  // No double-click style: a second press is a press like the first. No cursor: WM_SETCURSOR picks it.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

std::wstring Widen1252(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// A typed UTF-16 unit as a Windows-1252 code; nothing for what the code page lacks.
std::optional<std::uint8_t> To1252(wchar_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return std::nullopt;
  char out = 0;
  BOOL lossy = FALSE;
  if (WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &unit, 1, &out, 1, nullptr, &lossy) != 1 || lossy) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(out);
}

NativeRect Intersect(const NativeRect& a, const NativeRect& b) {
  return NativeRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

std::uint64_t Ticks() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<std::uint64_t>(now.QuadPart / frequency * 1000 + now.QuadPart % frequency * 1000 / frequency);
}

// Windows draws a child window of another process's window where it stands, which is how the
// Settings page's preview works. Wine does not: such a child draws to nowhere (its drawing goes to
// the top-level window's surface, which belongs to the other process). There the preview is a
// window of its own, owned by the host and kept over its client area.
bool ChildrenOfOtherProcessesDraw() {
  static const bool yes = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return !ntdll || !GetProcAddress(ntdll, "wine_get_version");
  }();
  return yes;
}

}  // namespace

std::pair<int, int> Win32Desktop::HostClientOrigin() const {
  POINT at{0, 0};
  ClientToScreen(reinterpret_cast<HWND>(m_host.hwnd), &at);
  return {at.x, at.y};
}

std::unique_ptr<Win32Desktop> Win32Desktop::Open(const HostWindow& host, std::string& error) {
  if (!RegisterWindowClass()) {
    error = "cannot register the window class";
    return nullptr;
  }
  std::unique_ptr<Win32Desktop> d(new Win32Desktop);
  d->m_host = host;
  d->m_start = Ticks();
  if (host.role == HostWindow::Role::Preview) {
    const HWND parent = reinterpret_cast<HWND>(host.hwnd);
    RECT client{};
    if (!IsWindow(parent) || !GetClientRect(parent, &client)) {
      error = "the preview window is gone";
      return nullptr;
    }
    d->m_screenWidth = std::max(1L, client.right - client.left);
    d->m_screenHeight = std::max(1L, client.bottom - client.top);
    return d;
  }
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) {
    error = "cannot read the primary monitor's size";
    return nullptr;
  }
  d->m_scale = DisplayScale(width, height);
  d->m_screenWidth = width / d->m_scale;
  d->m_screenHeight = height / d->m_scale;
  return d;
}

Win32Desktop::~Win32Desktop() {
  Grab(false);
  // A preview whose host has gone is left to the end of the process: destroying it then waits on the
  // host's side for an answer that never comes (two seconds under Wine).
  if (m_host.role == HostWindow::Role::Preview && !IsWindow(reinterpret_cast<HWND>(m_host.hwnd))) return;
  for (auto& s : m_shown) {
    s->closing = true;
    DestroyWindow(s->hwnd);
  }
}

std::uint32_t Win32Desktop::Now() const { return static_cast<std::uint32_t>(Ticks() - m_start); }

void Win32Desktop::CheckHost() {
  if (m_host.role != HostWindow::Role::Preview) return;
  if (!IsWindow(reinterpret_cast<HWND>(m_host.hwnd))) {
    QuitOnce();
    return;
  }
  // The stand-in for a child follows the host when it moves.
  if (ChildrenOfOtherProcessesDraw()) return;
  if (Shown* full = FullScreen()) {
    const auto [x, y] = HostClientOrigin();
    RECT now{};
    GetWindowRect(full->hwnd, &now);
    if (now.left != x || now.top != y) SetWindowPos(full->hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32Desktop::Wait(std::optional<std::uint32_t> until) {
  CheckHost();
  if (!m_pending.empty()) return;
  DWORD timeout = INFINITE;
  if (until) {
    // Tick counts wrap: the difference, read as signed, is what is left.
    const auto left = static_cast<std::int32_t>(*until - Now());
    if (left <= 0) return;
    timeout = static_cast<DWORD>(left);
  }
  // The host of a preview says nothing when it goes away: look now and then.
  if (m_host.role == HostWindow::Role::Preview) timeout = std::min<DWORD>(timeout, 250);
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  CheckHost();
}

bool Win32Desktop::Poll(NativeInput& input) {
  MSG msg;
  while (m_pending.empty() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      QuitOnce();
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (m_pending.empty()) return false;
  input = m_pending.front();
  m_pending.pop_front();
  return true;
}

void Win32Desktop::QuitOnce() {
  if (m_quitSent) return;
  m_quitSent = true;
  m_pending.push_back(NativeInput{.kind = NativeInput::Kind::Quit});
}

Win32Desktop::Shown* Win32Desktop::Find(void* hwnd) {
  for (auto& s : m_shown)
    if (s->hwnd == hwnd) return s.get();
  return nullptr;
}

Win32Desktop::Shown* Win32Desktop::FullScreen() {
  for (auto& s : m_shown)
    if (s->fullScreen) return s.get();
  return nullptr;
}

void* Win32Desktop::MakeWindow(const std::wstring& title, const NativeRect& at, bool fullScreen) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HWND host = reinterpret_cast<HWND>(m_host.hwnd);
  if (m_host.role == HostWindow::Role::Preview) {
    // Disabled: the preview takes no input, and the settings page keeps its clicks.
    if (ChildrenOfOtherProcessesDraw()) {
      return CreateWindowExW(0, kWindowClass, title.c_str(), WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                             m_screenWidth, m_screenHeight, host, nullptr, instance, this);
    }
    // A window owned by the host stays above it and goes with it; it is kept over the host's client area.
    const auto [x, y] = HostClientOrigin();
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWindowClass, title.c_str(),
                           WS_POPUP | WS_VISIBLE | WS_DISABLED, x, y, m_screenWidth, m_screenHeight, host,
                           nullptr, instance, this);
  }
  if (fullScreen) {
    return CreateWindowExW(WS_EX_TOPMOST, kWindowClass, title.c_str(), WS_POPUP | WS_VISIBLE, at.left, at.top,
                           at.right - at.left, at.bottom - at.top, nullptr, nullptr, instance, this);
  }
  const HWND owner = m_host.role == HostWindow::Role::Owner && IsWindow(host) ? host : nullptr;
  return CreateWindowExW(owner ? 0 : WS_EX_APPWINDOW, kWindowClass, title.c_str(), WS_POPUP | WS_VISIBLE, at.left,
                         at.top, at.right - at.left, at.bottom - at.top, owner, nullptr, instance, this);
}

void Win32Desktop::Update(const std::vector<NativeWindowInfo>& windows) {
  const auto full = std::find_if(windows.begin(), windows.end(),
                                 [](const NativeWindowInfo& w) { return w.visible && w.fullScreen; });
  std::vector<std::unique_ptr<Shown>> next;
  auto take = [&](std::uintptr_t id, bool fullScreen) -> std::unique_ptr<Shown> {
    auto it = std::find_if(m_shown.begin(), m_shown.end(),
                           [&](const auto& s) { return s->id == id && s->fullScreen == fullScreen; });
    if (it == m_shown.end()) return nullptr;
    auto s = std::move(*it);
    m_shown.erase(it);
    return s;
  };
  HWND created = nullptr;
  const NativeRect whole{0, 0, m_screenWidth, m_screenHeight};
  if (full != windows.end()) {
    auto s = take(full->id, true);
    if (!s) {
      s = std::make_unique<Shown>();
      s->id = full->id;
      s->fullScreen = true;
      s->clip = whole;
      NativeRect cover{0, 0, m_screenWidth, m_screenHeight};
      if (m_host.role != HostWindow::Role::Preview) {
        // Nothing of the desktop shows on the other monitors while the saver runs.
        const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
        cover = NativeRect{vx, vy, vx + GetSystemMetrics(SM_CXVIRTUALSCREEN), vy + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        s->offX = -vx;
        s->offY = -vy;
      }
      s->hwnd = static_cast<HWND>(MakeWindow(Widen1252(full->title), cover, true));
      if (!s->hwnd) s.reset();
      created = s ? s->hwnd : nullptr;
    }
    if (s) {
      if (s->title != full->title) SetWindowTextW(s->hwnd, Widen1252(full->title).c_str());
      s->title = full->title;
      s->rect = full->rect;
      next.push_back(std::move(s));
    }
  } else {
    for (const NativeWindowInfo& w : windows) {
      if (!w.visible || w.rect.Empty()) continue;
      // The primary monitor's top-left is the desktop's origin.
      const NativeRect at{w.rect.left * m_scale, w.rect.top * m_scale, w.rect.right * m_scale, w.rect.bottom * m_scale};
      auto s = take(w.id, false);
      if (!s) {
        s = std::make_unique<Shown>();
        s->id = w.id;
        s->rect = w.rect;
        s->hwnd = static_cast<HWND>(MakeWindow(Widen1252(w.title), at, false));
        if (!s->hwnd) continue;
        if (!created) created = s->hwnd;
      } else if (!(s->rect == w.rect)) {
        SetWindowPos(s->hwnd, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(s->hwnd, nullptr, FALSE);
      }
      if (s->title != w.title) SetWindowTextW(s->hwnd, Widen1252(w.title).c_str());
      s->title = w.title;
      s->rect = w.rect;
      s->clip = Intersect(w.rect, whole);
      s->offX = -w.rect.left * m_scale;
      s->offY = -w.rect.top * m_scale;
      s->dragArea = w.dragArea;
      next.push_back(std::move(s));
    }
  }
  for (auto& gone : m_shown) {
    gone->closing = true;
    DestroyWindow(gone->hwnd);
  }
  m_shown = std::move(next);
  if (created && m_host.role != HostWindow::Role::Preview) {
    // The window on top takes the keyboard, in run mode the full-screen one.
    const HWND top = FullScreen() ? FullScreen()->hwnd : m_shown.front()->hwnd;
    SetForegroundWindow(top);
    SetFocus(top);
  }
  m_dialogOverScene = full != windows.end() &&
                      std::any_of(windows.begin(), full, [](const NativeWindowInfo& w) { return w.visible; });
  ApplyCursor();
  Grab(m_grab);
  if (m_screen.pixels)
    for (auto& s : m_shown) DrawAll(*s);
}

void Win32Desktop::Present(const NativeScreen& screen, std::span<const NativeRect> dirty, bool all) {
  const bool first = !m_screen.pixels;
  m_screen = screen;
  for (auto& s : m_shown) {
    if (all || first) {
      DrawAll(*s);
      continue;
    }
    // One device context for the whole batch: each GetDC is a round trip to the window server.
    const HDC dc = GetDC(s->hwnd);
    if (!dc) continue;
    for (const NativeRect& r : dirty)
      if (NativeRect a = Intersect(r, s->clip); !a.Empty()) Draw(dc, *s, a);
    ReleaseDC(s->hwnd, dc);
  }
}

void Win32Desktop::DrawAll(Shown& shown) {
  RECT client{};
  GetClientRect(shown.hwnd, &client);
  const HDC dc = GetDC(shown.hwnd);
  if (!dc) return;
  // The margins beyond the screen's last whole pixel and the other monitors stay black.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (!shown.clip.Empty()) Draw(dc, shown, shown.clip);
  ReleaseDC(shown.hwnd, dc);
}

// One rectangle of the screen, already in the display's 32-bit form, as a top-down DIB of the rectangle's
// rows only: its first row is row 0 whichever way GDI counts. GDI then copies without converting.
void Win32Desktop::Draw(void* dc, Shown& shown, const NativeRect& a) {
  if (!m_screen.pixels || a.Empty()) return;
  const int w = a.right - a.left;
  const int h = a.bottom - a.top;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = m_screen.width;
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  const std::uint32_t* bits = m_screen.pixels + static_cast<std::ptrdiff_t>(a.top) * m_screen.width;
  const int x = shown.offX + a.left * m_scale;
  const int y = shown.offY + a.top * m_scale;
  if (m_scale == 1) {
    SetDIBitsToDevice(static_cast<HDC>(dc), x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), a.left, 0, 0,
                      static_cast<UINT>(h), bits, &bmi, DIB_RGB_COLORS);
  } else {
    StretchDIBits(static_cast<HDC>(dc), x, y, w * m_scale, h * m_scale, a.left, 0, w, h, bits, &bmi, DIB_RGB_COLORS,
                  SRCCOPY);
  }
}

void Win32Desktop::SetCursorVisible(bool visible) {
  m_cursorWanted = visible;
  ApplyCursor();
}

bool Win32Desktop::CursorShown() { return m_cursorWanted && (!FullScreen() || m_dialogOverScene); }

// The pointer stays hidden over the scene unless a dialog sits over it. WM_SETCURSOR keeps it so;
// a change shows at once when the pointer is over one of our windows.
void Win32Desktop::ApplyCursor() {
  POINT p;
  if (GetCursorPos(&p) && Find(WindowFromPoint(p))) SetCursor(CursorShown() ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
}

void Win32Desktop::Grab(bool grab) {
  m_grab = grab;
  Shown* full = FullScreen();
  if (grab && full && m_host.role != HostWindow::Role::Preview) {
    SetCapture(full->hwnd);
  } else if (!grab && GetCapture() && Find(GetCapture())) {
    ReleaseCapture();
  }
}

void Win32Desktop::PushMouse(Shown& shown, NativeInput::Kind kind, int button, std::intptr_t lParam) {
  if (m_host.role == HostWindow::Role::Preview) return;
  NativeInput in;
  in.kind = kind;
  in.button = button;
  in.x = FloorDiv(GET_X_LPARAM(lParam) - shown.offX, m_scale);
  in.y = FloorDiv(GET_Y_LPARAM(lParam) - shown.offY, m_scale);
  if (kind == NativeInput::Kind::MouseMove) {
    // Windows repeats a move when a window appears under a pointer that stayed put.
    const std::pair<int, int> at{GET_X_LPARAM(lParam) - shown.offX, GET_Y_LPARAM(lParam) - shown.offY};
    if (m_lastMouse == at) return;
    m_lastMouse = at;
  }
  Push(in);
}

std::intptr_t Win32Desktop::Handle(void* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  const HWND hwnd = static_cast<HWND>(window);
  Shown* shown = Find(hwnd);
  const bool preview = m_host.role == HostWindow::Role::Preview;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      // The screen keeps every pixel, so the window is restored without asking anyone to repaint.
      if (shown && m_screen.pixels) DrawAll(*shown);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      if (preview) return 0;
      NativeInput in;
      in.kind = message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? NativeInput::Kind::KeyDown : NativeInput::Kind::KeyUp;
      in.vk = static_cast<unsigned>(wParam);  // the platform's virtual keys are Windows' own
      in.alt = (lParam & (1 << 29)) != 0;
      in.shift = GetKeyState(VK_SHIFT) < 0;
      in.ctrl = GetKeyState(VK_CONTROL) < 0;
      Push(in);
      return 0;  // no menu on Alt or F10, no Alt+F4 of Windows' own: the platform decides
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      if (preview) return 0;
      if (const auto ch = To1252(static_cast<wchar_t>(wParam)); ch && *ch >= 0x20) {
        NativeInput in;
        in.kind = NativeInput::Kind::Char;
        in.ch = *ch;
        Push(in);
      } else if (wParam == '\b' || wParam == '\t' || wParam == '\r' || wParam == 0x1B) {
        NativeInput in;
        in.kind = NativeInput::Kind::Char;
        in.ch = static_cast<std::uint8_t>(wParam);
        Push(in);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (shown) PushMouse(*shown, NativeInput::Kind::MouseMove, 0, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
      if (!shown) return 0;
      const bool down = message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
      const int button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? 0
                         : message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ? 1
                                                                                : 2;
      PushMouse(*shown, down ? NativeInput::Kind::ButtonDown : NativeInput::Kind::ButtonUp, button, lParam);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(CursorShown() ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
        return TRUE;
      }
      break;
    case WM_NCHITTEST:
      if (shown && !shown->fullScreen && !shown->dragArea.Empty()) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &p);
        const NativeRect& d = shown->dragArea;
        if (p.x >= d.left * m_scale && p.x < d.right * m_scale && p.y >= d.top * m_scale && p.y < d.bottom * m_scale) {
          return HTCAPTION;
        }
        return HTCLIENT;
      }
      break;
    case WM_ACTIVATEAPP:
      if (preview) return 0;
      if (wParam && !m_active) {
        m_active = true;
        Push(NativeInput{.kind = NativeInput::Kind::AppActivated});
      } else if (!wParam && m_active) {
        m_active = false;
        Push(NativeInput{.kind = NativeInput::Kind::AppDeactivated});
      }
      return 0;
    case WM_SYSCOMMAND:
      // A running saver is not started again, and the monitor is not switched off under it.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) return 0;
      break;
    case WM_CLOSE:
      // A close from the task bar or another program is the window's own affair: a protected
      // saver asks for its password first, a dialog cancels. A preview has no say.
      if (shown && !preview) {
        Push(NativeInput{.kind = NativeInput::Kind::Close, .window = shown->id});
      } else {
        QuitOnce();
      }
      return 0;
    case WM_QUERYENDSESSION:
      QuitOnce();
      return TRUE;
    case WM_DESTROY:
      // A preview's window goes with its host.
      if (shown && !shown->closing) QuitOnce();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void NoteScreenSaverRunning(bool running) {
  BOOL old = FALSE;
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? TRUE : FALSE, &old, 0);
}

}  // namespace win32

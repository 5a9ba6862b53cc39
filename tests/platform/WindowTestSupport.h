// Windows for tests: one that logs every message it gets (with the focus,
// activation and timer arguments that tests look at) and can refuse to be
// deactivated.
#pragma once

#include <string>
#include <vector>

#include "platform/FrameWnd.h"
#include "platform/Messages.h"
#include "platform/Window.h"

struct LoggedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class LoggingWnd : public CWnd {
 public:
  std::vector<LoggedMessage> log;
  bool refuseDeactivation = false;
  bool erasesBackground = true;  // answers WM_ERASEBKGND as done, as a window that paints its background does

  BOOL Create(const char* title, DWORD style = WS_POPUP, RECT rect = RECT{0, 0, 100, 100}, CWnd* parent = nullptr,
              DWORD exStyle = 0) {
    return CreateEx(exStyle, nullptr, title, style, rect, parent, 0);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    log.push_back(LoggedMessage{message, wParam, lParam});
    if (message == WM_NCACTIVATE && !wParam && refuseDeactivation) return FALSE;
    if (message == WM_ERASEBKGND && erasesBackground) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> m;
    for (const auto& e : log) m.push_back(e.message);
    return m;
  }
  int Count(UINT message) const {
    int n = 0;
    for (const auto& e : log) n += e.message == message;
    return n;
  }
};

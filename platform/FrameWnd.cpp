/*
 * Creates frame windows, offers their commands to the application after the window itself, and
 * ends the object's life together with its window.
 */
#include "platform/FrameWnd.h"

#include "platform/WinApp.h"

BOOL CFrameWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                       const char* menuName, DWORD exStyle) {
  (void)menuName;  // frames of this program have no menus
  return CreateEx(exStyle, className, windowName, style, rect, parent, 0, nullptr);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(LOWORD(static_cast<DWORD>(wParam))) ? TRUE : FALSE;
}

// The object must come from new, and no code may touch it after this call.
void CFrameWnd::PostNcDestroy() { delete this; }

const MessageMapBase* CFrameWnd::GetMessageMap() const { return CWnd::GetMessageMap(); }

// The frame window: a top-level window whose object the framework deletes
// once its window has been destroyed, and which hands the commands it does
// not handle to the application.
#pragma once

#include "platform/Window.h"

class CFrameWnd : public CWnd {
 public:
  // Creates the window; a null class name takes the framework's frame class.
  BOOL Create(const char* className, const char* windowName, DWORD style = WS_OVERLAPPED,
              const RECT& rect = RECT{}, CWnd* parent = nullptr, const char* menuName = nullptr,
              DWORD exStyle = 0);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 protected:
  const MessageMapBase* GetMessageMap() const override;
};

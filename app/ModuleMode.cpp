#include "app/ModuleMode.h"

#include "platform/Backend.h"
#include "platform/Screen.h"
#include "platform/WindowManager.h"
#include "saver/MainFrame.h"

namespace {

// The end sequence of a saver that the loop left running, then a clean slate for the next one.
void EndScene(CSaverApp& app) {
  if (auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd); frame && frame->m_hWnd) frame->EndSaver();
  wm::DestroyAllAndReset();
}

}  // namespace

int RunModuleMode(CSaverApp& app) {
  // Run mode of the Windows-style dispatch; the daemon's window stands for the screen.
  static constexpr const char* kRun = "/s";
  for (;;) {
    const int code = app.Start(kRun);
    EndScene(app);
    int width = 0, height = 0;
    if (!TheBackend().TakeResize(width, height)) return code;
    InstallScreen(width, height);
  }
}

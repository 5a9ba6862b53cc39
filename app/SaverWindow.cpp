/*
 * Constructs the frame and hands it over only when SetupError is empty; otherwise deletes it.
 */
#include "app/SaverWindow.h"

#include <cstdio>

#include "saver/MainFrame.h"

CMainFrame* CreateSaverWindow() {
  auto* frame = new CMainFrame;
  if (frame->SetupError().empty()) return frame;
  std::fprintf(stderr, "zumbly: the screen saver cannot start: %s\n", frame->SetupError().c_str());
  delete frame;
  return nullptr;
}

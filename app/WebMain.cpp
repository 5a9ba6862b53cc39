// zumbly in a web page: the saver full-window ("/s"), or its configuration
// dialog with ?mode=c. When it ends, the page shows its ended state and the
// next click starts it again in the same module (a click is also the gesture
// that lets the browser play the sounds). Test hooks in the query: ?seed=N
// fixes the scene's random numbers, ?dumpStep=K publishes the screen after
// frame step K (Module.zumblyFrame) and stops the scene there.
#include <cstdint>
#include <vector>

#include "app/ConfigureMode.h"
#include "app/SaverApp.h"
#include "app/SaverWindow.h"
#include "platform/Canvas.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/dialogs/IconPicture.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/web/BrowserBridge.h"
#include "platform/web/WebBackend.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"

namespace {

CSaverApp theApp;

// The screen through its palette, as the canvas shows it.
std::vector<std::uint8_t> ScreenRgba() {
  const PaletteScreen& s = TheScreen();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s.Width()) * s.Height() * 4);
  const auto& palette = s.HardwarePalette();
  std::uint8_t* p = rgba.data();
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x, p += 4) {
      const PALETTEENTRY& e = palette[s.At(x, y)];
      p[0] = e.peRed;
      p[1] = e.peGreen;
      p[2] = e.peBlue;
      p[3] = 255;
    }
  }
  return rgba;
}

// The program's icon, as the About box draws it, for the page's icon: its static colours, and
// where its mask leaves the picture out, nothing.
void ShowProgramIcon() {
  constexpr int kSize = 32;
  constexpr std::uint8_t kClear = 100;  // no static colour: the icon never draws it
  std::vector<std::uint8_t> indices(kSize * kSize, kClear);
  Canvas8 canvas(indices.data(), kSize, kSize, kSize);
  if (!DrawIconResource(canvas, 0, 0, kIconProgram)) return;
  std::vector<std::uint8_t> rgba(indices.size() * 4, 0);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int index = indices[i];
    if (index == kClear) continue;
    const PALETTEENTRY& e = kStaticColors[index < 10 ? index : index - 236];
    rgba[i * 4] = e.peRed;
    rgba[i * 4 + 1] = e.peGreen;
    rgba[i * 4 + 2] = e.peBlue;
    rgba[i * 4 + 3] = 255;
  }
  browser::ShowIcon(rgba.data(), kSize, kSize);
}

// Whatever a run left behind goes, so that the next starts as a fresh process would.
void ClearPlatform() {
  wm::DestroyAllAndReset();
  ResetSaverGlobals();
}

// A message box is drawn into the canvas, which a screen reader cannot read: its text is also
// put in the page's alert region while it is shown.
void AnnounceMessageBoxes() {
  SetMessageBoxHandler([](const char* text, UINT) {
    browser::Announce(text ? text : "");
    CMessageBoxDialog box(text ? text : "");
    box.DoModal();
    browser::Announce("");
    return IDOK;
  });
}

}  // namespace

int main() {
  WebBackend backend;
  InstallBackend(&backend);
  RegisterProgramResources();
  AnnounceMessageBoxes();
  ShowProgramIcon();

  const int seed = browser::QueryInt("seed", -1);
  const int dumpStep = browser::QueryInt("dumpStep", 0);
  char commandLine[8];
  browser::CommandLine(commandLine, sizeof commandLine);

  for (;;) {
    ClearPlatform();
    if (seed >= 0) SetFixedSaverSeed(static_cast<unsigned>(seed));
    wm::Manager();  // the window geometry of the screen now installed
    theApp.SetModes(
        [&backend, dumpStep]() -> CWnd* {
          // Why it cannot start shows in the browser's console; the page goes to its ended state.
          CMainFrame* frame = CreateSaverWindow();
          if (!frame) return nullptr;
          // An unprotected saver starts again at a new window size, its scene clamped to it afresh.
          backend.SetEndOnResize(frame->m_bProtect == 0);
          if (dumpStep > 0) {
            frame->m_onStepDone = [frame, dumpStep, step = 0]() mutable {
              if (++step != dumpStep) return;
              // The scene holds still from here, so that the canvas can be compared as it is shown.
              frame->KillTimer(CMainFrame::kFrameTimerId);
              const auto rgba = ScreenRgba();
              browser::PublishFrame(rgba.data(), TheScreen().Width(), TheScreen().Height(), frame->m_xOffset,
                                    frame->m_yOffset, frame->m_nWidth, frame->m_nHeight, step);
            };
          }
          return frame;
        },
        RunConfigureMode);
    theApp.Start(commandLine);
    backend.SetEndOnResize(false);
    if (backend.ResizePending()) {
      // A new viewport is a new screen: the scene is clamped to it afresh.
      ClearPlatform();
      backend.FollowViewport();
      continue;
    }
    if (commandLine[1] == 'c') {
      // The dialog is gone: the panel shows over an empty screen, not over the dialog's last picture.
      ClearPlatform();
      backend.FollowViewport();
    }
    browser::ShowEndedAndWaitForRestart();
    // The window may have changed size meanwhile: the next run gets a screen of its size.
    ClearPlatform();
    backend.FollowViewport();
  }
}

// zumbly: the screen saver on the desktop. "/s" or "/p" runs it full-screen,
// "/c" opens its configuration dialog; "--root" or "-window-id ID" runs it as
// an XScreenSaver module in the window it is given.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ConfigureMode.h"
#include "app/ModuleMode.h"
#include "app/SaverApp.h"
#include "app/SaverWindow.h"
#include "app/Settings.h"
#include "app/XScreenSaverOptions.h"
#include "platform/DesktopBackend.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"

namespace {

constexpr const char* kUsage =
    "usage: zumbly /s | /p | /c  (run full-screen, preview, configure)\n"
    "       zumbly --root | -window-id ID  [OPTIONS]  (as an XScreenSaver module)";

// The one application object of the program.
CSaverApp theApp;

void PrintHelp() {
  std::printf(
      "%s\n\n"
      "  /s, /p   run the screen saver full-screen; any key, button or mouse movement ends it\n"
      "  /c       open the configuration dialog\n"
      "  --help   show this text\n"
      "  --version  show the version\n\n"
      "%s\n"
      "Settings are kept in Quorp.ini in $XDG_CONFIG_HOME/zumbly (~/.config/zumbly).\n"
      "For rendering without a display use zumbly-render.\n",
      kUsage, kXScreenSaverOptionsHelp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintHelp();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("zumbly %s\n", ZUMBLY_VERSION);
    return 0;
  }
  // XScreenSaver's switches and options first; the saver sees the rest, as one line.
  std::string error;
  const auto options =
      ReadXScreenSaverOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"), error);
  if (!options) {
    std::fprintf(stderr, "zumbly: %s\n", error.c_str());
    return 2;
  }
  for (const auto& [key, value] : options->overrides) settings::OverrideForRun(key.c_str(), value);
  const bool module = options->moduleWindow.has_value();
  const std::string& commandLine = options->windowsCommandLine;
  if (!module && ModeFromCommandLine(commandLine.c_str()) == SaverMode::None) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  SetModuleMode(module);

  auto backend = module ? CreateModuleBackend(*options->moduleWindow, error) : CreateDesktopBackend(error);
  if (!backend) {
    std::fprintf(stderr, "zumbly: %s (zumbly-render works without a display)\n", error.c_str());
    return 1;
  }
  InstallBackend(backend.get());
  RegisterProgramResources();
  InstallDialogMessageBox();
  // Run mode: the saver window. One that cannot set itself up has already
  // withdrawn its running notice; say why and end with an error status.
  bool saverFailed = false;
  theApp.SetModes(
      [&saverFailed]() -> CWnd* {
        CMainFrame* frame = CreateSaverWindow();
        saverFailed = frame == nullptr;
        return frame;
      },
      RunConfigureMode);
  const int code = module ? RunModuleMode(theApp) : theApp.Start(commandLine.c_str());
  InstallBackend(nullptr);
  return saverFailed ? 1 : code;
}

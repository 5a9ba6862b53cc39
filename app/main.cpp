// zumbly: the screen saver on the desktop. "/s" or "/p" runs it full-screen,
// "/c" opens its configuration dialog.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CommandLine.h"
#include "app/ConfigureMode.h"
#include "app/SaverApp.h"
#include "platform/DesktopBackend.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"

namespace {

constexpr const char* kUsage = "usage: zumbly /s | /p | /c  (run full-screen, preview, configure)";

// The one application object of the program.
CSaverApp theApp;

void PrintHelp() {
  std::printf(
      "%s\n\n"
      "  /s, /p   run the screen saver full-screen; any key, button or mouse movement ends it\n"
      "  /c       open the configuration dialog\n"
      "  --help   show this text\n"
      "  --version  show the version\n\n"
      "Settings are kept in Quorp.ini in $XDG_CONFIG_HOME/zumbly (~/.config/zumbly).\n"
      "For rendering without a display use zumbly-render.\n",
      kUsage);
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
  // The saver sees the text after the program's name, as one line.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  if (ModeFromCommandLine(commandLine.c_str()) == SaverMode::None) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }

  std::string error;
  auto backend = CreateDesktopBackend(error);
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
        auto* frame = new CMainFrame;
        if (frame->SetupError().empty()) return frame;
        std::fprintf(stderr, "zumbly: the screen saver cannot start: %s\n", frame->SetupError().c_str());
        saverFailed = true;
        delete frame;
        return nullptr;
      },
      RunConfigureMode);
  const int code = theApp.Start(commandLine.c_str());
  InstallBackend(nullptr);
  return saverFailed ? 1 : code;
}

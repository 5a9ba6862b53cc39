// zumbly.scr: the screen saver on Windows. Windows starts it with its own
// command line (WindowsCommandLine.h); each form becomes one of the
// application's modes over the Win32 backend.
#include <cstdio>
#include <memory>
#include <string>

#include "app/ChangePasswordMode.h"
#include "app/ConfigureMode.h"
#include "app/SaverApp.h"
#include "app/SaverWindow.h"
#include "app/WindowsCommandLine.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/win32/Win32Backend.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"

namespace {

win32::HostWindow HostFor(const WindowsCommand& command) {
  switch (command.mode) {
    case WindowsMode::Preview:
      return {win32::HostWindow::Role::Preview, command.window};
    case WindowsMode::Configure:
    case WindowsMode::ChangePassword:
      return {command.window ? win32::HostWindow::Role::Owner : win32::HostWindow::Role::None, command.window};
    default:
      return {};
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The saver sees the text after the program's name, as one line.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const WindowsCommand command = ReadWindowsCommandLine(commandLine.c_str());
  if (command.mode == WindowsMode::None) return 2;

  std::string error;
  auto backend = CreateWin32Backend(HostFor(command), error);
  if (!backend) {
    std::fprintf(stderr, "zumbly: %s\n", error.c_str());
    return 1;
  }
  InstallBackend(backend.get());
  RegisterProgramResources();
  InstallDialogMessageBox();

  int code = 0;
  bool saverFailed = false;
  if (command.mode == WindowsMode::ChangePassword) {
    CChangePasswordApp app;
    code = app.Start(commandLine.c_str());
  } else {
    CSaverApp app;
    app.SetModes(
        [&saverFailed]() -> CWnd* {
          CMainFrame* frame = CreateSaverWindow();
          saverFailed = frame == nullptr;
          return frame;
        },
        RunConfigureMode);
    // Configuring with no switch at all is a Windows form: the application reads it as "/c".
    code = app.Start(command.mode == WindowsMode::Configure && commandLine.find_first_not_of(" \t") == std::string::npos
                         ? "/c"
                         : commandLine.c_str());
  }
  InstallBackend(nullptr);
  return saverFailed ? 1 : code;
}

// The program's entry: the desktop backend, the resources, the real message
// box, then the application object with the command line after the program's name.
#include <cstdio>
#include <string>

#include "app/SaverApp.h"
#include "platform/Backend.h"
#include "platform/DesktopBackend.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  RegisterProgramResources();
  std::string error;
  std::unique_ptr<Backend> backend = CreateDesktopBackend(error);
  if (!backend) {
    std::fprintf(stderr, "zumbly: %s\n", error.c_str());
    return 1;
  }
  InstallBackend(backend.get());
  InstallDialogMessageBox();
  static CSaverApp app;
  const int code = app.Start(commandLine.c_str());
  InstallBackend(nullptr);
  return code;
}

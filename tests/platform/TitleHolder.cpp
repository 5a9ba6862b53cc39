// Helper process for the window-title tests: publishes a title in the given
// folder, says "ready" on standard output, then waits until it is killed or
// its standard input closes.
#include <cstdio>
#include <unistd.h>

#include "platform/WindowRegistry.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zumbly_title_holder FOLDER TITLE\n", stderr);
    return 2;
  }
  SetTitleRegistryFolder(argv[1]);
  auto entry = TitleEntry::Publish(argv[2]);
  if (!entry) return 1;
  std::puts("ready");
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  return 0;
}

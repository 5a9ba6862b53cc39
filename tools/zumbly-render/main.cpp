// zumbly-render: the saver, off-screen, into PNG files, an animated GIF or a trace.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zumbly-render/RenderOptions.h"
#include "tools/zumbly-render/Renderer.h"

// The exit status is 2 for a command line that does not parse, 0 for help, and otherwise whatever
// RunRender returns.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = ParseRenderOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "zumbly-render: %s\n%s", error.c_str(), kRenderUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kRenderUsage, stdout);
    return 0;
  }
  std::string summary;
  // Zero is success: the summary then goes to stdout. A failure's text goes to stderr, so
  // redirected output stays free of it.
  const int status = RunRender(*options, &error, &summary);
  if (status != 0) {
    std::fprintf(stderr, "zumbly-render: %s\n", error.c_str());
  } else {
    std::printf("zumbly-render: %s\n", summary.c_str());
  }
  return status;
}

// The renderer's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RenderOptions {
  int width = 1024;
  int height = 768;
  int steps = 600;
  int every = 1;
  std::optional<unsigned> seed;
  std::string settingsFile;  // empty: the defaults
  std::string out;           // a folder for PNG files, or a file ending in .gif
  std::string trace;         // JSON lines, one per step
  bool help = false;

  bool GifOut() const;
};

// Reads the arguments after the program name; on failure, nullopt with the reason in *error.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kRenderUsage;

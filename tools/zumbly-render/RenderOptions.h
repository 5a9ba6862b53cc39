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
  std::string out;           // a folder for PNG files, a file ending in .gif, or one ending in .png
  std::string trace;         // JSON lines, one per step
  bool help = false;

  bool GifOut() const;
  // One picture into the file itself; only when one step's picture is kept.
  bool PngOut() const;
  // How many steps' pictures are kept: every K-th of the N steps.
  int KeptFrames() const { return every > 0 ? steps / every : 0; }
};

// Why these options cannot write what they ask for (a .png file for more or
// less than one picture), or empty.
std::string OutputProblem(const RenderOptions& options);

// Reads the arguments after the program name; on failure, nullopt with the reason in *error.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kRenderUsage;

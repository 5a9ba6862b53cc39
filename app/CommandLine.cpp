#include "app/CommandLine.h"

SaverMode ModeFromCommandLine(const char* commandLine) {
  if (!commandLine || !commandLine[0] || !commandLine[1]) return SaverMode::None;
  const char c0 = commandLine[0];
  const char c1 = commandLine[1];
  const bool switchChar = c0 == '-' || c0 == '/';
  // Configure needs the lower-case 'c'; upper-case 'P' and 'S' run after any first character.
  if (switchChar && c1 == 'c') return SaverMode::Configure;
  if ((switchChar && c1 == 'p') || c1 == 'P') return SaverMode::Run;
  if ((switchChar && c1 == 's') || c1 == 'S') return SaverMode::Run;
  return SaverMode::None;
}

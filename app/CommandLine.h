// The two modes the system starts the saver in, told apart by the first two
// characters of the command line and nothing else.
#pragma once

enum class SaverMode { None, Configure, Run };

SaverMode ModeFromCommandLine(const char* commandLine);

// Where the settings file lives on this system and how its folder is made.
// The profile functions keep the same rules everywhere; only these differ
// between Linux (SettingsFolder.cpp) and Windows (win32/SettingsFolder.cpp).
#pragma once

#include <filesystem>

// The folder that plays the Windows directory's part: the user's own
// configuration folder for the program.
std::filesystem::path DefaultSettingsFolder();
// Creates the folder and any missing parents, closed to other users; true when it exists.
bool CreateSettingsFolder(const std::filesystem::path& dir);
// Whether a profile file name carries a directory of its own.
bool NamesDirectory(const char* file);
// Whether an existing file may be written by us.
bool FileWritable(const std::filesystem::path& file);

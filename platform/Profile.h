// The private profile functions: keys and values in INI files, by section and
// key name. A file name without a directory lives in the Windows directory,
// which on this system is the user's configuration folder for the program.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/WinTypes.h"

// $XDG_CONFIG_HOME/zumbly, or ~/.config/zumbly when that is unset or not an
// absolute path (%APPDATA%\Zumbly on Windows); or the override, when one is
// set. Created by the first write.
std::filesystem::path GetWindowsDirectory();
// Points the Windows directory elsewhere (tests); an empty optional restores the default.
void SetWindowsDirectoryOverride(std::optional<std::filesystem::path> dir);

// Where a profile file of that name lives.
std::filesystem::path ProfileFilePath(const char* file);

// The key's value read as a decimal number: blanks, an optional sign, then the
// digits up to the first other character (0 when there are none), returned as
// the platform's 16-bit int (the low 16 bits, sign-extended). `def` when the
// file, the section or the key is absent.
int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// Copies the key's value (or `def` without its trailing spaces, when absent) into
// `buffer`, cut to size - 1 characters and NUL-terminated; returns the number of
// characters copied. A null section or key reads as absent.
int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, int size,
                            const char* file);

// Sets the key to `value` (a null value removes the key, a null key the whole
// section), creating section and file as needed. The file is replaced
// atomically; FALSE, with the old file untouched, when it cannot be written.
// Writers in other processes take turns through a lock file beside the file
// (ProfileLockPath); a write that cannot have it within the lock wait fails.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

// The lock file of a settings file: a hidden file beside it.
std::filesystem::path ProfileLockPath(const std::filesystem::path& settingsFile);
// How long a write waits for another writer to finish (2 seconds); an empty
// optional restores that default.
void SetProfileLockWait(std::optional<std::chrono::milliseconds> wait);

// What the private profile functions share in every build: the reading of
// values and the editing of a file's text. Each build keeps the files its
// own way (platform/Profile.cpp on disk, platform/web/WebProfile.cpp in the
// browser) and supplies ReadProfileValue.
#pragma once

#include <optional>
#include <string>

#include "platform/IniFile.h"

// The value of the key in the profile file, or nothing when the file, the
// section or the key is absent (or section or key is null).
std::optional<std::string> ReadProfileValue(const char* section, const char* key, const char* file);

// WritePrivateProfileString's change to the text: a null value removes the
// key, a null key the whole section.
void EditProfile(IniFile& ini, const char* section, const char* key, const char* value);

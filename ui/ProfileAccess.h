// The dialogs' access to the settings file, through the application's
// profile functions on the one section of the settings.
#pragma once

#include "app/Settings.h"
#include "platform/Afx.h"

inline constexpr const char* kUnableToWriteMessage = "Unable to Write to Initialization File";

int ReadProfileInt(const settings::IntKey& key);
CString ReadProfileString(const char* key);
BOOL WriteProfileIntValue(const char* key, int value);
BOOL WriteProfileStringValue(const char* key, const char* value);

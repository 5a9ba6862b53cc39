#include "ui/ProfileAccess.h"

#include "platform/IniFile.h"
#include "platform/WinApp.h"

// Without an application object there is no settings file to use.
int ReadProfileInt(const settings::IntKey& key) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<std::int16_t>(app->GetProfileInt(settings::kSection, key.name, key.defaultValue))
             : key.defaultValue;
}

CString ReadProfileString(const char* key) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(settings::kSection, key, "") : CString();
}

BOOL WriteProfileIntValue(const char* key, int value) {
  CWinApp* app = AfxGetApp();
  return app ? app->WriteProfileInt(settings::kSection, key, value) : FALSE;
}

// A text value (the scrambled password) may begin and end with the same
// quote, which reading would take off: it is written so that it reads back as itself.
BOOL WriteProfileStringValue(const char* key, const char* value) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  if (!value) return app->WriteProfileString(settings::kSection, key, nullptr);
  return app->WriteProfileString(settings::kSection, key, IniFile::StorableValue(value).c_str());
}

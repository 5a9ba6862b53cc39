// The settings folder on Windows: %APPDATA%\Zumbly. Not the Windows folder
// the file once lived in: since Windows Vista only administrators may write
// there, and other writes are quietly redirected to a per-user copy; the
// roaming application-data folder is the user's own and follows the user.
#include "platform/SettingsFolder.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

fs::path DefaultSettingsFolder() {
  PWSTR appData = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &appData))) {
    folder = appData;
  } else if (const wchar_t* env = _wgetenv(L"APPDATA"); env && *env) {
    folder = env;
  }
  CoTaskMemFree(appData);
  if (folder.empty()) return {};
  return folder / L"Zumbly";
}

// The folder inherits the application-data folder's access list, which is the user's alone.
bool CreateSettingsFolder(const fs::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

bool NamesDirectory(const char* file) { return std::strpbrk(file, "/\\:") != nullptr; }

bool FileWritable(const fs::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

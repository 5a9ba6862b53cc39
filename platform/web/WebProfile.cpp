// The private profile functions of the web build: a profile file is the
// text that localStorage keeps under the file's name. Reading and writing
// keep the desktop's rules (platform/ProfileValues.cpp); the replacement of the
// whole file becomes one store of its whole text, which the browser makes
// atomic.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "platform/ProfileValues.h"
#include "platform/web/BrowserBridge.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& WindowsDirectoryOverride() {
  static std::optional<fs::path> dir;
  return dir;
}

// The storage name of a profile file: what follows the last '/'.
std::string StorageName(const char* file) {
  const std::string_view name(file);
  const auto slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::optional<std::string> LoadText(const char* file) {
  if (!file || !*file) return std::nullopt;
  char* text = nullptr;
  if (!browser::LoadStored(StorageName(file).c_str(), text)) return std::nullopt;
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return std::string(text);
}

}  // namespace

std::optional<std::string> ReadProfileValue(const char* section, const char* key, const char* file) {
  if (!section || !key) return std::nullopt;
  const auto text = LoadText(file);
  if (!text) return std::nullopt;
  return IniFile::Parse(*text).GetValue(section, key);
}

fs::path GetWindowsDirectory() { return WindowsDirectoryOverride().value_or(fs::path("/")); }

void SetWindowsDirectoryOverride(std::optional<fs::path> dir) { WindowsDirectoryOverride() = std::move(dir); }

fs::path ProfileFilePath(const char* file) {
  if (!file) return {};
  return GetWindowsDirectory() / StorageName(file);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!section || !file || !*file) return FALSE;
  IniFile ini = IniFile::Parse(LoadText(file).value_or(""));
  EditProfile(ini, section, key, value);
  // A full or refused storage keeps the old text whole.
  return browser::Store(StorageName(file).c_str(), ini.Text().c_str()) ? TRUE : FALSE;
}

// The private profile functions of the web build: a profile file is the
// text that localStorage keeps under the file's name. Reading and writing
// keep the desktop's rules (platform/Profile.cpp); the replacement of the
// whole file becomes one store of its whole text, which the browser makes
// atomic.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/Profile.h"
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

std::optional<std::string> ReadValue(const char* section, const char* key, const char* file) {
  if (!section || !key) return std::nullopt;
  const auto text = LoadText(file);
  if (!text) return std::nullopt;
  return IniFile::Parse(*text).GetValue(section, key);
}

// As on the desktop: leading blanks, an optional sign, then decimal digits;
// wraps like the platform's 32-bit conversion, then keeps the low 16 bits.
int ParseProfileInt(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\v");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

}  // namespace

fs::path GetWindowsDirectory() { return WindowsDirectoryOverride().value_or(fs::path("/")); }

void SetWindowsDirectoryOverride(std::optional<fs::path> dir) { WindowsDirectoryOverride() = std::move(dir); }

fs::path ProfileFilePath(const char* file) {
  if (!file) return {};
  return GetWindowsDirectory() / StorageName(file);
}

int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  const auto value = ReadValue(section, key, file);
  if (!value) return static_cast<std::int16_t>(static_cast<std::uint16_t>(def & 0xFFFF));
  return ParseProfileInt(*value);
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, int size,
                            const char* file) {
  if (!buffer || size <= 0) return 0;
  std::string text;
  if (auto value = ReadValue(section, key, file)) {
    text = std::move(*value);
  } else {
    text = def ? def : "";
    text.erase(text.find_last_not_of(' ') + 1);
  }
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!section || !file || !*file) return FALSE;
  IniFile ini = IniFile::Parse(LoadText(file).value_or(""));
  if (!key) {
    ini.DeleteSection(section);
  } else if (!value) {
    ini.DeleteKey(section, key);
  } else {
    ini.SetValue(section, key, value);
  }
  // A full or refused storage keeps the old text whole.
  return browser::Store(StorageName(file).c_str(), ini.Text().c_str()) ? TRUE : FALSE;
}

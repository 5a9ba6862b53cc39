#include "platform/SettingsFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "zumbly";
// The settings hold the (scrambled) password: other users get no access.
constexpr mode_t kNewDirMode = 0700;

fs::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace

// $XDG_CONFIG_HOME/zumbly, or ~/.config/zumbly when that is unset or not an absolute path.
fs::path DefaultSettingsFolder() {
  // Relative values of the variable are to be ignored.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    return fs::path(config) / kAppFolder;
  }
  return HomeDirectory() / ".config" / kAppFolder;
}

// Private to the user, as the desktop's base-directory rules ask for.
bool CreateSettingsFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::path partial;
  for (const fs::path& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), kNewDirMode) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(dir, ec);
}

bool NamesDirectory(const char* file) { return std::strchr(file, '/') != nullptr; }

bool FileWritable(const fs::path& file) { return ::access(file.c_str(), W_OK) == 0; }

#include "platform/Profile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/IniFile.h"
#include "platform/ProfileValues.h"
#include "platform/StaleTemporaries.h"
#include "platform/SettingsFolder.h"

namespace fs = std::filesystem;

namespace {

// The settings hold the (scrambled) password: other users get no access.
constexpr mode_t kNewFileMode = 0600;

// Long enough for another writer's few writes to the disk, short enough that a
// stuck holder shows as a failed write rather than a hung dialog.
constexpr std::chrono::milliseconds kDefaultLockWait{2000};
// A temporary this old belongs to no write still under way: a write takes milliseconds.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

std::chrono::milliseconds& LockWait() {
  static std::chrono::milliseconds wait = kDefaultLockWait;
  return wait;
}

std::optional<fs::path>& WindowsDirectoryOverride() {
  static std::optional<fs::path> dir;
  return dir;
}

std::optional<IniFile> LoadForReading(const char* file) {
  if (!file || !*file) return std::nullopt;
  const auto text = ReadWholeFile(ProfileFilePath(file));
  if (!text) return std::nullopt;
  return IniFile::Parse(*text);
}

}  // namespace

std::optional<std::string> ReadProfileValue(const char* section, const char* key, const char* file) {
  if (!section || !key) return std::nullopt;
  const auto ini = LoadForReading(file);
  if (!ini) return std::nullopt;
  return ini->GetValue(section, key);
}

fs::path GetWindowsDirectory() {
  if (WindowsDirectoryOverride()) return *WindowsDirectoryOverride();
  return DefaultSettingsFolder();
}

void SetWindowsDirectoryOverride(std::optional<fs::path> dir) { WindowsDirectoryOverride() = std::move(dir); }

fs::path ProfileFilePath(const char* file) {
  if (!file) return {};
  return NamesDirectory(file) ? fs::path(file) : GetWindowsDirectory() / file;
}

fs::path ProfileLockPath(const fs::path& settingsFile) {
  return settingsFile.parent_path() / ("." + settingsFile.filename().string() + ".lock");
}

void SetProfileLockWait(std::optional<std::chrono::milliseconds> wait) { LockWait() = wait.value_or(kDefaultLockWait); }

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!section || !file || !*file) return FALSE;
  fs::path path = ProfileFilePath(file);
  // The Windows directory is ours to create; any other directory must exist.
  if (!NamesDirectory(file) && !CreateSettingsFolder(GetWindowsDirectory())) return FALSE;

  // A settings file kept elsewhere through a link is updated where it really lives.
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    path = fs::weakly_canonical(path, ec);
    if (ec) return FALSE;
  }

  // From reading the old text to replacing it, no other writer may come between.
  const auto lock = FileLock::Acquire(ProfileLockPath(path), LockWait());
  if (!lock) return FALSE;
  RemoveStaleTemporaries(path, kStaleTemporaryAge);

  int error = 0;
  const auto old = ReadWholeFile(path, &error);
  // A file that exists but cannot be read is never replaced: its content would be lost.
  if (!old && error != 0) return FALSE;
  if (old && !FileWritable(path)) return FALSE;

  IniFile ini = IniFile::Parse(old.value_or(""));
  EditProfile(ini, section, key, value);
  return ReplaceFileAtomically(path, ini.Text(), kNewFileMode) ? TRUE : FALSE;
}

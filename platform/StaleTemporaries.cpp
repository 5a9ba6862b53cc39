/*
 * Lists the target's directory and deletes the entries that pass every test: name, plain file,
 * owner and age. The stat and the unlink go through the descriptor being listed, so they stay in
 * that directory even if its path is renamed meanwhile. A file that cannot be examined or removed
 * is passed over and merely not counted.
 */
#include "platform/StaleTemporaries.h"

#include <cctype>
#include <ctime>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkostemp's suffix: six characters of [A-Za-z0-9].
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  // For "a.ini" the prefix is ".a.ini.", so only names of 13 characters go on.
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

int RemoveStaleTemporaries(const std::filesystem::path& target, std::chrono::seconds minAge) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = "." + target.filename().string() + ".";
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* entries = ::fdopendir(dirFd);
  // On success the stream owns the descriptor and closedir closes it; only on failure is it closed
  // here.
  if (!entries) {
    ::close(dirFd);
    return 0;
  }
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, prefix)) continue;
    struct stat st {};
    // Looked at where it is, without following links: only a plain file of ours goes.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (now - st.st_mtime < minAge.count()) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(entries);
  return removed;
}

/*
 * Publishes window titles as locked files and probes for them. TitleEntry::Publish picks the
 * folder, fills a temporary file under a shared lock and renames it to the title's hash, the
 * process id and a random tag. TitlePublished collects the files whose names start with that hash
 * and tries to lock each one exclusively; a refused lock leads to comparing the stored title. The
 * descriptor in a TitleEntry carries the lock, so the object must live as long as its title should
 * be found.
 */
#include "platform/WindowRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

// FNV-1a: names the file after the title; the title inside decides.
std::string TitleHash(const std::string& title) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : title) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the terminating zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Separates entries of one process that publish the same title, since hash and process id are then
// equal.
std::string RandomTag() {
  static std::mt19937_64 gen{std::random_device{}()};
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
  return buf;
}

// A directory owned by us and closed to everybody else; created when missing.
bool UsableFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st{};
  // lstat does not follow a symbolic link, so a link under this name fails the directory test.
  if (::lstat(path.c_str(), &st) != 0) return false;
  // Any permission bit for group or others rules the folder out: 0700 passes, while 0750 leaves
  // 050 after the mask.
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buf[512];
  for (;;) {
    // Reading at the offset already gathered starts at the beginning of the file, whatever the
    // descriptor's position is.
    const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()));
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SetTitleRegistryFolder(std::string folder) { FolderOverride() = std::move(folder); }

std::string TitleRegistryFolder() {
  std::string folder = FolderOverride();
  if (folder.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && UsableFolder(runtime)) {
      folder = std::string(runtime) + "/zumbly";
    } else {
      folder = "/tmp/zumbly-" + std::to_string(::getuid());
    }
  }
  // A folder set by override has to pass the same check as the default ones.
  return UsableFolder(folder) ? folder : std::string();
}

std::unique_ptr<TitleEntry> TitleEntry::Publish(const std::string& title) {
  const std::string folder = TitleRegistryFolder();
  if (folder.empty()) return nullptr;
  const std::string tag = std::to_string(::getpid()) + "." + RandomTag();
  // The leading dot keeps this name from matching a prober's prefix, which starts with a hex
  // digit.
  const std::string temp = folder + "/.new." + tag;
  const std::string path = folder + "/" + TitleHash(title) + "." + tag;
  // O_CLOEXEC matters for the lock: a descriptor inherited by another program would share it and
  // keep the title alive after this process ends.
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // Locked and filled before it gets its real name, so a prober never sees it unlocked.
  if (::flock(fd, LOCK_SH) != 0 || !WriteAll(fd, title) || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TitleEntry>(new TitleEntry(fd, path));
}

// The name goes before the lock does, so a normal close leaves no unlocked file behind.
TitleEntry::~TitleEntry() {
  ::unlink(m_path.c_str());
  ::close(m_fd);
}

bool TitlePublished(const std::string& title) {
  const std::string folder = TitleRegistryFolder();
  if (folder.empty()) return false;
  const std::string prefix = TitleHash(title) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) == 0) candidates.push_back(folder + "/" + name);
  }
  ::closedir(dir);

  bool found = false;
  for (const std::string& path : candidates) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Held by a live window: it counts when it carries exactly this title.
      std::string text;
      // Only EWOULDBLOCK means that somebody holds the file. The text is compared because
      // different titles can share a hash.
      if (errno == EWOULDBLOCK && ReadAll(fd, text) && text == title) found = true;
    } else {
      // Nobody holds it: left by a process that died. Remove it, unless the name now belongs to a new file.
      struct stat byName{}, byFd{};
      if (::stat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_ino == byFd.st_ino &&
          byName.st_dev == byFd.st_dev) {
        ::unlink(path.c_str());
      }
    }
    ::close(fd);
    // Leftovers after the first match stay until another probe reaches them.
    if (found) break;
  }
  return found;
}

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor and, unless released, removes the temporary file.
class TempFile {
 public:
  TempFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  int fd() const { return m_fd; }
  const std::string& path() const { return m_path; }
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }
  void Keep() { m_path.clear(); }

 private:
  int m_fd;
  std::string m_path;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The rename has happened either way; a failed directory flush only weakens
  // the guarantee across a power loss, so it is not reported as a failed write.
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error) {
  if (error) *error = 0;
  auto fail = [error](int fd, int why) -> std::optional<std::string> {
    if (error) *error = why;
    ::close(fd);
    return std::nullopt;
  };
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (error && errno != ENOENT) *error = errno;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(fd, errno);
  if (S_ISDIR(st.st_mode)) return fail(fd, EISDIR);
  if (!S_ISREG(st.st_mode)) return fail(fd, EINVAL);
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxReadableFileSize) return fail(fd, EFBIG);
  std::string content;
  std::vector<char> chunk(16384);
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(fd, errno);
    }
    if (n == 0) break;
    content.append(chunk.data(), static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (content.size() > kMaxReadableFileSize) return fail(fd, EFBIG);
  }
  ::close(fd);
  return content;
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t newMode) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;

  std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  TempFile temp(fd, pattern);

  if (::fchmod(temp.fd(), exists ? (old.st_mode & 07777) : newMode) != 0) return false;
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Only a privileged writer can hand the file back to its owner; others keep it as theirs.
    [[maybe_unused]] const int ignored = ::fchown(temp.fd(), old.st_uid, old.st_gid);
  }
  if (!WriteAll(temp.fd(), content)) return false;
  if (::fsync(temp.fd()) != 0) return false;
  if (!temp.Close()) return false;
  if (::rename(temp.path().c_str(), path.c_str()) != 0) return false;
  temp.Keep();
  SyncDirectory(dir);
  return true;
}

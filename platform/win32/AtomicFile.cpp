// Whole-file replacement on Windows: the new content goes to a temporary file
// beside the old one, written through to the disk, and is moved over it in one
// step (MoveFileExW with MOVEFILE_WRITE_THROUGH returns when the move is on disk).
#include "platform/AtomicFile.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Closes the handle and, unless released, deletes the temporary file.
class TempFile {
 public:
  TempFile(HANDLE handle, std::wstring path) : m_handle(handle), m_path(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    if (!m_path.empty()) DeleteFileW(m_path.c_str());
  }
  HANDLE handle() const { return m_handle; }
  const std::wstring& path() const { return m_path; }
  bool Close() {
    const HANDLE h = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }
  void Keep() { m_path.clear(); }

 private:
  HANDLE m_handle;
  std::wstring m_path;
};

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}

std::wstring RandomTag() {
  static std::mt19937_64 gen{std::random_device{}()};
  wchar_t buf[17];
  swprintf(buf, 17, L"%016llx", static_cast<unsigned long long>(gen()));
  return buf;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error) {
  if (error) *error = 0;
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    if (error && e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) *error = ErrnoOf(e);
    return std::nullopt;
  }
  auto fail = [error, h](int why) -> std::optional<std::string> {
    if (error) *error = why;
    CloseHandle(h);
    return std::nullopt;
  };
  // Only a file on a disk: a pipe or a device could hold the start up or never end.
  if (GetFileType(h) != FILE_TYPE_DISK) return fail(EINVAL);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return fail(ErrnoOf(GetLastError()));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fail(EISDIR);
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > kMaxReadableFileSize) return fail(EFBIG);
  std::string content;
  char chunk[16384];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &n, nullptr)) return fail(ErrnoOf(GetLastError()));
    if (n == 0) break;
    content.append(chunk, n);
    // The file may grow while it is read.
    if (content.size() > kMaxReadableFileSize) return fail(EFBIG);
  }
  CloseHandle(h);
  return content;
}

// The file's access list comes from its folder, as for any new file there; `newMode` has no Windows meaning.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;

  const std::wstring tempPath = (dir / (L"." + path.filename().wstring() + L"." + RandomTag())).wstring();
  const HANDLE h = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  TempFile temp(h, tempPath);

  while (!content.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
    DWORD written = 0;
    if (!WriteFile(temp.handle(), content.data(), chunk, &written, nullptr) || written == 0) return false;
    content.remove_prefix(written);
  }
  if (!FlushFileBuffers(temp.handle())) return false;
  if (!temp.Close()) return false;
  // The settings file shows as a normal one once it has its name.
  SetFileAttributesW(temp.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temp.path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return false;
  }
  temp.Keep();
  return true;
}

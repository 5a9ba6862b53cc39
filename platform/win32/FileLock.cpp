// The settings file's lock on Windows: a byte-range lock on a lock file beside
// it. LockFileEx on a handle opened for overlapped use waits in the kernel, so
// the next holder is woken when the lock is let go, and the wait is bounded
// by waiting on the request's event instead.
#include "platform/FileLock.h"

#include <windows.h>

std::optional<FileLock> FileLock::Acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
  // Sharing everything: the lock, not the open, is what excludes another writer.
  const HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  OVERLAPPED request{};
  request.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!request.hEvent) {
    CloseHandle(file);
    return std::nullopt;
  }
  bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &request) != 0;
  if (!locked && GetLastError() == ERROR_IO_PENDING) {
    const DWORD ms = wait.count() <= 0 ? 0 : static_cast<DWORD>(wait.count());
    if (WaitForSingleObject(request.hEvent, ms) == WAIT_OBJECT_0) {
      DWORD unused = 0;
      locked = GetOverlappedResult(file, &request, &unused, FALSE) != 0;
    } else {
      // Withdraw the request, and wait for the withdrawal so that the
      // OVERLAPPED is not used after this returns. The wait has run out
      // whatever the withdrawal reports (Wine reports a withdrawn request as
      // granted): closing the handle below lets go of a lock granted meanwhile.
      CancelIoEx(file, &request);
      DWORD unused = 0;
      GetOverlappedResult(file, &request, &unused, TRUE);
      locked = false;
    }
  }
  CloseHandle(request.hEvent);
  if (!locked) {
    CloseHandle(file);
    return std::nullopt;
  }
  return FileLock(reinterpret_cast<std::intptr_t>(file));
}

FileLock::~FileLock() {
  // Closing the handle releases the lock.
  if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

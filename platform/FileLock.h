// An advisory lock between the processes that change one file: each holds it
// from reading the file to replacing it, so that no change is lost to another
// writer's replacement. Readers take no lock: the file is replaced whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

class FileLock {
 public:
  // Takes the lock on `lockFile` (created when missing), waiting up to `wait`
  // for a holder in another process, or in this one through another FileLock.
  // Empty when the file cannot be opened or the wait runs out.
  static std::optional<FileLock> Acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);

  FileLock(FileLock&& other) noexcept : m_handle(other.m_handle) { other.m_handle = -1; }
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  // A descriptor on POSIX, a HANDLE on Windows; -1 for none.
  explicit FileLock(std::intptr_t handle) : m_handle(handle) {}
  std::intptr_t m_handle;
};

// Temporaries left by a killed write on Windows. The settings folder is in the
// user's own profile (%APPDATA%), so, unlike on POSIX, no owner is checked.
#include "platform/StaleTemporaries.h"

#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <string>

namespace {

// ReplaceFileAtomically's names: ".NAME." and sixteen hexadecimal digits.
bool IsTemporaryName(const std::wstring& name, const std::wstring& prefix) {
  if (name.size() != prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::iswxdigit(name[i])) return false;
  }
  return true;
}

std::uint64_t Ticks(const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; }

}  // namespace

int RemoveStaleTemporaries(const std::filesystem::path& target, std::chrono::seconds minAge) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
  const std::wstring prefix = L"." + target.filename().wstring() + L".";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((dir / (prefix + L"*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FILETIME nowTime{};
  GetSystemTimeAsFileTime(&nowTime);
  const std::uint64_t now = Ticks(nowTime);
  const std::uint64_t age = static_cast<std::uint64_t>(minAge.count()) * 10'000'000u;  // 100 ns units
  int removed = 0;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (!IsTemporaryName(found.cFileName, prefix)) continue;
    if (now - Ticks(found.ftLastWriteTime) < age) continue;
    if (DeleteFileW((dir / found.cFileName).c_str())) ++removed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return removed;
}

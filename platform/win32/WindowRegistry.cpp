// Window titles shared between instances on Windows: each live top-level
// window holds a named mutex in the session's namespace, named after its
// title. Whether another instance holds such a window is whether the name can
// be opened; the kernel drops the object with its last handle, so a process
// that dies leaves nothing behind.
#include "platform/WindowRegistry.h"

#include <windows.h>

#include <cstdio>

namespace {

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

// The title spelt in hexadecimal: object names may not hold '\', and the
// name then says exactly which title it stands for. Long titles are cut to
// what a name can hold; no title the program uses comes near that.
std::wstring ObjectName(const std::string& title) {
  std::string folder = TitleRegistryFolder();
  std::wstring name(folder.begin(), folder.end());
  name += L".";
  wchar_t hex[3];
  for (std::size_t i = 0; i < title.size() && name.size() + 2 < MAX_PATH; ++i) {
    swprintf(hex, 3, L"%02x", static_cast<unsigned char>(title[i]));
    name += hex;
  }
  return name;
}

}  // namespace

void SetTitleRegistryFolder(std::string folder) { FolderOverride() = std::move(folder); }

// "Local\Zumbly.Window": the namespace of the user's own session; tests name another.
std::string TitleRegistryFolder() {
  return FolderOverride().empty() ? std::string("Local\\Zumbly.Window") : FolderOverride();
}

std::unique_ptr<TitleEntry> TitleEntry::Publish(const std::string& title) {
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, ObjectName(title).c_str());
  if (!mutex) return nullptr;
  // Kernel handles carry 32 significant bits, so the handle keeps in the entry's int.
  return std::unique_ptr<TitleEntry>(new TitleEntry(HandleToLong(mutex), std::string()));
}

TitleEntry::~TitleEntry() { CloseHandle(LongToHandle(m_fd)); }

bool TitlePublished(const std::string& title) {
  const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, ObjectName(title).c_str());
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}

/*
 * Holds the program's resources, strings and dialog templates in one process-wide registry, filled
 * by the Register functions and searched by the lookups. A resource handle is the address of its
 * registry entry, so finding, loading and locking pass the same pointer along and copy no data.
 * Handles stay good until ClearResources runs.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace {

struct Entry {
  ResName type;
  ResName name;
  // A view only: the registry does not own the data.
  std::span<const std::uint8_t> bytes;
  // Counts loads less frees, but nothing is released when it reaches zero.
  int loadCount = 0;
};

struct Registry {
  // Each entry is allocated on its own, so growth of the vector does not move it and handles
  // already given out stay valid.
  std::vector<std::unique_ptr<Entry>> entries;
  std::map<int, std::string> strings;
  std::map<int, DialogTemplate> dialogs;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The casts matter: toupper is undefined for negative char values other than EOF.
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

Entry* FromHandle(HRSRC h) { return reinterpret_cast<Entry*>(h); }

}  // namespace

// A number and a text are never equal, so 5 does not match "5".
bool ResName::Matches(const ResName& other) const {
  if (IsId() != other.IsId()) return false;
  return IsId() ? Id() == other.Id() : EqualNoCase(Text(), other.Text());
}

std::string ResName::ToString() const { return IsId() ? std::to_string(Id()) : Text(); }

void RegisterResource(const ResName& type, const ResName& name, std::span<const std::uint8_t> bytes) {
  auto& entries = TheRegistry().entries;
  for (auto& e : entries) {
    if (e->type.Matches(type) && e->name.Matches(name)) {
      // Registering the same type and name again swaps the data inside the existing entry, so old
      // handles see the new bytes.
      e->bytes = bytes;
      return;
    }
  }
  entries.push_back(std::make_unique<Entry>(Entry{type, name, bytes}));
}

void RegisterString(int id, std::string text) { TheRegistry().strings[id] = std::move(text); }

void RegisterDialogTemplate(int id, DialogTemplate tmpl) { TheRegistry().dialogs[id] = std::move(tmpl); }

// Destroys the entries and templates, so every handle and every pointer from FindDialogTemplate
// dangles afterwards.
void ClearResources() {
  auto& r = TheRegistry();
  r.entries.clear();
  r.strings.clear();
  r.dialogs.clear();
}

std::vector<ResourceInfo> ListResources() {
  std::vector<ResourceInfo> out;
  for (const auto& e : TheRegistry().entries) out.push_back({e->type, e->name, e->bytes.size()});
  return out;
}

// The name comes before the type here, the reverse of RegisterResource; both convert from numbers
// and texts, so the compiler will not notice a swap.
HRSRC FindResource(HINSTANCE, const ResName& name, const ResName& type) {
  for (const auto& e : TheRegistry().entries) {
    if (e->type.Matches(type) && e->name.Matches(name)) return reinterpret_cast<HRSRC>(e.get());
  }
  return nullptr;
}

// A loaded resource's handle is its entry; the data never moves.
HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (!resource) return nullptr;
  ++FromHandle(resource)->loadCount;
  return reinterpret_cast<HGLOBAL>(resource);
}

void* LockResource(HGLOBAL loaded) {
  if (!loaded) return nullptr;
  // The const is cast away only to fit the return type; callers must treat the bytes as read-only.
  return const_cast<std::uint8_t*>(reinterpret_cast<Entry*>(loaded)->bytes.data());
}

BOOL FreeResource(HGLOBAL loaded) {
  if (!loaded) return FALSE;
  auto* e = reinterpret_cast<Entry*>(loaded);
  // Extra frees stop at zero and still return TRUE.
  if (e->loadCount > 0) --e->loadCount;
  return TRUE;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  return resource ? static_cast<DWORD>(FromHandle(resource)->bytes.size()) : 0;
}

std::unique_ptr<ByteStream> AccessResource(HINSTANCE, HRSRC resource) {
  if (!resource) return nullptr;
  return std::make_unique<MemoryStream>(FromHandle(resource)->bytes);
}

std::span<const std::uint8_t> ResourceBytes(HRSRC resource) {
  return resource ? FromHandle(resource)->bytes : std::span<const std::uint8_t>{};
}

std::optional<std::string> LoadString(int id) {
  const auto& strings = TheRegistry().strings;
  auto it = strings.find(id);
  if (it == strings.end()) return std::nullopt;
  return it->second;
}

// Points into the map, whose nodes stay put as other ids are added; registering the same id again
// overwrites the template in place.
const DialogTemplate* FindDialogTemplate(int id) {
  const auto& dialogs = TheRegistry().dialogs;
  auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

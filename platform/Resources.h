// The program's own resources, found by number (or name) and type as on the
// original platform: bitmaps, sounds, cursors, icons, dialog templates, the
// string table and the version block. The resource data is compiled into the
// executables and registered once at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "platform/ByteStream.h"
#include "platform/DialogTemplate.h"
#include "platform/WinTypes.h"

// A resource name or type: a number or a text (texts match without regard to case).
class ResName {
 public:
  ResName(int id) : m_value(id) {}  // NOLINT: numbers convert implicitly, as MAKEINTRESOURCE did
  ResName(const char* text) : m_value(std::string(text)) {}  // NOLINT
  ResName(std::string text) : m_value(std::move(text)) {}     // NOLINT
  bool IsId() const { return std::holds_alternative<int>(m_value); }
  int Id() const { return std::get<int>(m_value); }
  const std::string& Text() const { return std::get<std::string>(m_value); }
  bool Matches(const ResName& other) const;
  std::string ToString() const;

 private:
  std::variant<int, std::string> m_value;
};

inline constexpr int RT_CURSOR = 1;
inline constexpr int RT_BITMAP = 2;
inline constexpr int RT_ICON = 3;
inline constexpr int RT_DIALOG = 5;
inline constexpr int RT_STRING = 6;
inline constexpr int RT_VERSION = 16;
inline constexpr const char* RT_SOUND = "SOUND";

// Registration (done by the generated resource module). The bytes must outlive the program.
void RegisterResource(const ResName& type, const ResName& name, std::span<const std::uint8_t> bytes);
void RegisterString(int id, std::string text);
void RegisterDialogTemplate(int id, DialogTemplate tmpl);
// Removes every registered resource (tests).
void ClearResources();

struct ResourceInfo {
  ResName type;
  ResName name;
  std::size_t size;
};
std::vector<ResourceInfo> ListResources();

// Lookup, with the original platform's names.
HRSRC FindResource(HINSTANCE instance, const ResName& name, const ResName& type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL loaded);
BOOL FreeResource(HGLOBAL loaded);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// A read stream positioned at the resource's first byte.
std::unique_ptr<ByteStream> AccessResource(HINSTANCE instance, HRSRC resource);
std::span<const std::uint8_t> ResourceBytes(HRSRC resource);

// The string table; an empty optional when the id is not registered.
std::optional<std::string> LoadString(int id);
const DialogTemplate* FindDialogTemplate(int id);

// The small framework classes every layer uses: the root class, the text
// and pointer-array containers, and the GDI object wrappers.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

// Root of the class tree: a virtual destructor, so that deleting through a base pointer is right.
class CObject {
 public:
  virtual ~CObject() = default;
};

// Text of single-byte (Windows-1252) characters.
class CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}  // NOLINT: implicit as in the framework
  CString(std::string text) : m_text(std::move(text)) {}  // NOLINT
  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  const char* c_str() const { return m_text.c_str(); }
  operator const char*() const { return m_text.c_str(); }  // NOLINT
  const std::string& str() const { return m_text; }
  std::string& str() { return m_text; }
  CString Left(int n) const { return CString(m_text.substr(0, n < 0 ? 0 : static_cast<std::size_t>(n))); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }

 private:
  std::string m_text;
};

// An array of untyped pointers; new elements are null.
class CPtrArray : public CObject {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  void SetSize(int size) { m_items.resize(size < 0 ? 0 : static_cast<std::size_t>(size), nullptr); }
  void* GetAt(int i) const { return m_items[static_cast<std::size_t>(i)]; }
  void SetAt(int i, void* p) { m_items[static_cast<std::size_t>(i)] = p; }
  void*& operator[](int i) { return m_items[static_cast<std::size_t>(i)]; }
  void* operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
  // Direct access to the storage, as frame stepping reads it.
  void** GetData() { return m_items.data(); }
  void RemoveAll() { m_items.clear(); }

 private:
  std::vector<void*> m_items;
};

// Owner of one GDI object handle; the handle is deleted with the object.
class CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  ~CGdiObject() override { DeleteObject(); }
  // Fails on a null handle.
  BOOL Attach(HGDIOBJ handle) {
    if (!handle) return FALSE;
    m_hObject = handle;
    return TRUE;
  }
  HGDIOBJ Detach() { return std::exchange(m_hObject, nullptr); }
  BOOL DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(std::exchange(m_hObject, nullptr));
  }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

 protected:
  HGDIOBJ m_hObject = nullptr;
};

class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* logPalette) {
    return Attach(reinterpret_cast<HGDIOBJ>(::CreatePalette(logPalette)));
  }
  operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }  // NOLINT
};

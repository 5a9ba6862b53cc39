// Device-context objects over the GDI calls: a borrowed or owned HDC (CDC),
// the client area of a window (CClientDC) and the paint bracket (CPaintDC).
#pragma once

#include <utility>

#include "platform/Afx.h"
#include "platform/Gdi.h"
#include "platform/WinUser.h"

class CWnd;

class CDC : public CObject {
 public:
  CDC() = default;
  explicit CDC(HDC dc) : m_hDC(dc) {}
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT: as in the framework
  BOOL Attach(HDC dc) {
    if (!dc) return FALSE;
    m_hDC = dc;
    return TRUE;
  }
  HDC Detach() { return std::exchange(m_hDC, nullptr); }

  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  HGDIOBJ SelectObject(CGdiObject* object) { return ::SelectObject(m_hDC, object ? object->GetSafeHandle() : nullptr); }
  HGDIOBJ SelectStockObject(int which) { return ::SelectObject(m_hDC, ::GetStockObject(which)); }
  HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground) {
    return ::SelectPalette(m_hDC, palette, forceBackground);
  }
  HPALETTE SelectPalette(CPalette* palette, BOOL forceBackground) {
    return ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr, forceBackground);
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
};

// The client area of a window, from GetDC until the object goes.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// The paint bracket: BeginPaint on construction (validating the update region), EndPaint on destruction.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd = nullptr;
};

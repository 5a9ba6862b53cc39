/*
 * Ties a device context to an object's lifetime: constructors acquire it, and destructors give
 * back only a handle that was attached.
 */
#include "platform/Dc.h"

#include "platform/Window.h"

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { Attach(GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  if (m_hDC) ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { Attach(BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  if (m_hDC) EndPaint(m_hWnd, &m_ps);
  Detach();
}

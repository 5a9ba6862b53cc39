/*
 * Connects a text model to a dialog window: keys, characters and mouse presses change the model,
 * and painting shows its state. Layout gives the model its width and font measure, and the input
 * and paint handlers call it before they rely on either. Text travels both ways: WM_SETTEXT fills
 * the model, while Changed copies edited text back to the window.
 */
#include "platform/dialogs/EditControl.h"

#include "platform/Messages.h"
#include "platform/dialogs/ControlPainter.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/Font.h"

CEditControl::CEditControl(CDialog& dialog, const DialogItemTemplate& item)
    : CDialogControl(dialog, Kind::Edit, item), m_model(item.style) {}

void CEditControl::Layout() {
  const ControlPainter& painter = Dialog().Painter();
  const RECT area = painter.EditTextArea(Rect());
  const int width = area.right - area.left;
  // The width is cached so that the model gets a new layout just when the text area's width
  // differs from the last one.
  if (width == m_layoutWidth) return;
  m_layoutWidth = width;
  const Font* font = &painter.TextFont();
  // The model stores this function beyond the call, so it captures the font's address, and that
  // font must outlive its use there.
  m_model.SetLayout(width, [font](std::string_view text) { return font->TextWidth(text); });
}

void CEditControl::Paint(Canvas8& canvas, const RECT& r, const ControlPainter& painter, bool focused) {
  Layout();
  painter.Edit(canvas, r, m_model, EditLook{IsWindowEnabled() != FALSE, focused, true});
}

void CEditControl::SetSel(int start, int end) {
  m_model.SetSel(start, end);
  Redraw();
}

void CEditControl::Changed() {
  // Caret moves also come through here and skip the copy. Our own WM_SETTEXT handler would call
  // SetText, which puts the caret back at the start after each typed character.
  if (m_model.GetText() != WindowTitle(m_hWnd)) {
    // Keep the window text in step without going through our own WM_SETTEXT.
    CWnd::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_model.GetText().c_str()));
  }
  Redraw();
}

LRESULT CEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    Layout();
    m_model.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
  }
  return CDialogControl::WindowProc(message, wParam, lParam);
}

bool CEditControl::OnKey(UINT message, UINT key) {
  Layout();
  if (message == WM_KEYDOWN) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Backspace arrives as a key (some backends send no character for it).
    const bool taken = key == VK_BACK ? (m_model.Backspace(), true) : m_model.KeyDown(key, shift, ctrl);
    if (taken) Changed();
    return taken;
  }
  if (message == WM_CHAR) {
    if (key < 0x20 || key > 0xFF) return true;  // control characters were handled as keys
    m_model.Char(static_cast<unsigned char>(key));
    Changed();
    return true;
  }
  return false;
}

// Turns an x relative to the control into a text position by removing the text area's inset and
// adding the scrolled-off width. A character's midpoint decides the side: with a first character 6
// pixels wide, target 2 gives position 0 and target 3 gives 1.
int CEditControl::PositionAt(int x) const {
  const Font& font = Dialog().Painter().TextFont();
  const std::string shown = m_model.DisplayText();
  const RECT area = Dialog().Painter().EditTextArea(Rect());
  const RECT mine = Rect();
  const int target = x - (area.left - mine.left) + m_model.ScrollOffset();
  int pos = 0;
  int left = 0;
  for (; pos < static_cast<int>(shown.size()); ++pos) {
    const int w = font.CharWidth(static_cast<unsigned char>(shown[static_cast<std::size_t>(pos)]));
    if (target < left + w / 2) break;
    left += w;
  }
  return pos;
}

void CEditControl::OnMouse(UINT message, POINT p) {
  Layout();
  if (message == WM_LBUTTONDOWN) {
    if (::GetFocus() != m_hWnd) SetFocus();
    const int pos = PositionAt(p.x);
    m_model.SetSel(pos, pos);
    m_selecting = true;
    // Capture keeps mouse moves coming here when the pointer leaves the control, until the button
    // is released.
    SetCapture();
    Redraw();
  } else if (message == WM_MOUSEMOVE && m_selecting) {
    // The anchor stays where the press put it, and the caret follows the pointer.
    m_model.SetSel(m_model.Anchor(), PositionAt(p.x));
    Redraw();
  } else if (message == WM_LBUTTONUP && m_selecting) {
    m_selecting = false;
    ReleaseCapture();
  }
}

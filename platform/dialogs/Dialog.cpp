/*
 * Turns a dialog template into a popup window with child controls, runs it modally and answers the
 * messages the controls leave over. DoModal finds an owner, builds the window still hidden, sends
 * WM_INITDIALOG, shows the window and loops until EndDialog; then it gives the owner back before
 * destroying the window. The controls stay in template order in m_controls, which focus, group and
 * default-button searches all walk. Painting goes through one WM_PAINT of the dialog, and
 * m_lastFocus carries the focus across a deactivation.
 */
#include "platform/dialogs/Dialog.h"

#include <algorithm>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/WindowClass.h"
#include "platform/WindowManager.h"
#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/DialogDataExchange.h"
#include "platform/dialogs/EditControl.h"
#include "platform/dialogs/Font.h"
#include "platform/dialogs/StaticControl.h"

namespace {

// The frame and caption are drawn by the dialog inside its own window, so
// the window manager sees no frame of its own.
constexpr DWORD kFrameStyles = WS_CAPTION | WS_BORDER | WS_DLGFRAME;

// The class name is compared in upper case, so "Button" and "BUTTON" give the same control. An
// unknown class yields null, and CreateDialogWindow then leaves that item out instead of failing.
std::unique_ptr<CDialogControl> MakeControl(CDialog& dialog, const DialogItemTemplate& item) {
  std::string cls = item.className;
  std::transform(cls.begin(), cls.end(), cls.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (cls == "BUTTON") return std::make_unique<CButtonControl>(dialog, item);
  if (cls == "EDIT") return std::make_unique<CEditControl>(dialog, item);
  if (cls == "STATIC") return std::make_unique<CStaticControl>(dialog, item);
  return nullptr;
}

}  // namespace

// A parent with a window is replaced by its root window. The dialog itself is excluded from both
// fallbacks, so it can't become its own owner; null means it runs without one.
CWnd* DialogOwnerFor(CWnd* parent, const CWnd* dialog) {
  if (parent && parent->m_hWnd) return CWnd::FromHandle(wm::Manager().Root(parent->m_hWnd));
  const HWND self = dialog ? dialog->m_hWnd : nullptr;
  if (HWND active = ::GetActiveWindow(); active && active != self && IsWindowVisible(active)) {
    return CWnd::FromHandle(active);
  }
  CWnd* main = AfxGetMainWnd();
  if (main && main != dialog && main->m_hWnd && IsWindow(main->m_hWnd)) return main;
  return nullptr;
}

// An id without a template is not reported here: DoModal tests m_template and returns -1.
CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_pParentWnd(parent),
      m_template(FindDialogTemplate(static_cast<int>(templateId))),
      m_templateId(templateId),
      m_units(BaseUnitsOf(Font::Dialog())) {}

CDialog::CDialog(DialogTemplate tmpl, CWnd* parent)
    : m_pParentWnd(parent), m_ownTemplate(std::move(tmpl)), m_units(BaseUnitsOf(Font::Dialog())) {
  // Points into this object's own m_ownTemplate, so the template lives as long as the dialog.
  m_template = &*m_ownTemplate;
}

// The window goes first, while the control objects behind its child windows still exist.
CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
  m_controls.clear();
}

// On false a window and some controls may already exist; DoModal cleans them up.
bool CDialog::CreateDialogWindow(HWND owner) {
  const DialogTemplate& t = *m_template;
  const RECT client = m_units.ToPixels(0, 0, t.cx, t.cy);
  const RECT window = ControlPainter::WindowRectFor(client);
  const int width = window.right - window.left, height = window.bottom - window.top;
  // Positions are taken as signed 16-bit values, so 65526 becomes -10, left of or above the
  // owner's client origin.
  POINT at{static_cast<std::int16_t>(m_units.ToPixelsX(t.x)), static_cast<std::int16_t>(m_units.ToPixelsY(t.y))};
  if (owner) ::ClientToScreen(owner, &at);
  // WS_VISIBLE is removed so that WM_INITDIALOG can fill the controls before DoModal shows the
  // window.
  const DWORD style = (t.style & ~(kFrameStyles | WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  if (!CreateEx(0, kDialogClass, t.caption.c_str(), style, at.x, at.y, width, height, owner, 0)) return false;
  // The caption bar moves the window where the desktop lets it.
  wm::SetDragArea(m_hWnd, MakeRect(ControlPainter::kFrameWidth, ControlPainter::kFrameWidth,
                                   width - ControlPainter::kFrameWidth,
                                   ControlPainter::kFrameWidth + ControlPainter::kCaptionHeight - 1));
  // Template items count from the dialog's client area, but the frame is drawn inside the window,
  // so each control is shifted by the frame and caption.
  const int left = client.left - window.left, top = client.top - window.top;
  for (const DialogItemTemplate& item : t.items) {
    std::unique_ptr<CDialogControl> control = MakeControl(*this, item);
    if (!control) continue;
    const RECT r = OffsetRectBy(m_units.ToPixels(item.x, item.y, item.cx, item.cy), left, top);
    if (!control->Create(r)) return false;
    m_controls.push_back(std::move(control));
  }
  // Group boxes lie under the controls they frame, for the mouse.
  for (const auto& c : m_controls) {
    if (c->GetKind() == CDialogControl::Kind::GroupBox) {
      // Only the stacking of the windows changes; m_controls keeps the template order that the tab
      // order relies on.
      c->SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  return true;
}

// Returns -1 as well when the dialog is already open or when its window is destroyed during
// WM_INITDIALOG.
int CDialog::DoModal() {
  if (!m_template || m_hWnd) return -1;
  CWnd* ownerWnd = DialogOwnerFor(m_pParentWnd, this);
  const HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
  if (!CreateDialogWindow(owner)) {
    if (m_hWnd) DestroyWindow();
    m_controls.clear();
    return -1;
  }
  // The owner takes no input while the dialog runs; its timers and paints go on.
  const bool disableOwner = owner && ::IsWindowEnabled(owner);
  // An owner that was already disabled is left alone here and afterwards, so a nested dialog
  // doesn't enable a window that another one keeps disabled.
  if (disableOwner) ::EnableWindow(owner, FALSE);

  // The handle is kept in a local because handlers may destroy the window, and IsWindow must then
  // be asked about the old one.
  const HWND self = m_hWnd;
  // A zero answer from OnInitDialog means that it placed the focus itself.
  const bool setFocus = SendMessage(WM_INITDIALOG, 0, 0) != 0;
  int result = -1;
  if (IsWindow(self)) {
    if (!::IsWindowVisible(self)) ::ShowWindow(self, SW_SHOW);
    if (::GetActiveWindow() != self) ::SetActiveWindow(self);
    if (setFocus) FocusFirstControl();
    result = RunModalLoop();
  }

  // The owner is enabled and activated before the dialog's window goes, so an enabled window is
  // already active at that moment.
  if (disableOwner && IsWindow(owner)) {
    ::EnableWindow(owner, TRUE);
    ::SetActiveWindow(owner);
  }
  if (IsWindow(self)) DestroyWindow();
  m_controls.clear();
  m_lastFocus = nullptr;
  m_active = false;
  return result;
}

void CDialog::EndDialog(int result) { EndModalLoop(result); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// A refused check leaves the dialog open, with the focus in the refused control.
void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.Failed() ? FALSE : TRUE;
}

CDialogControl* CDialog::ControlOf(HWND control) const {
  for (const auto& c : m_controls) {
    if (c->m_hWnd == control) return c.get();
  }
  return nullptr;
}

CDialogControl* CDialog::ControlById(int id) const {
  for (const auto& c : m_controls) {
    // Items with a negative id can't be looked up, not even by that id.
    if (c->Item().id == id && id >= 0) return c.get();
  }
  return nullptr;
}

// With 10, 12 and 11, controls 10 and 12 get 0 and 11 gets 1. Ids without a control are skipped,
// and a checkId outside the range clears them all.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    if (CDialogControl* c = ControlById(id)) c->SetCheck(id == checkId ? 1 : 0);
  }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    if (const CDialogControl* c = ControlById(id); c && c->GetCheck()) return id;
  }
  return 0;
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  const CDialogControl* c = ControlById(id);
  return c ? c->GetCheck() : 0;
}

void CDialog::CheckDlgButton(int id, UINT check) {
  if (CDialogControl* c = ControlById(id)) c->SetCheck(check);
}

int CDialog::GetDlgItemText(int id, char* buffer, int size) const {
  return ::GetWindowText(::GetDlgItem(m_hWnd, id), buffer, size);
}

int CDialog::GetDlgItemText(int id, CString& text) const {
  text = CString(WindowTitle(::GetDlgItem(m_hWnd, id)));
  return text.GetLength();
}

void CDialog::SetDlgItemText(int id, const char* text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control || !control->m_hWnd) return;
  ::SetFocus(control->m_hWnd);
  if (auto* edit = dynamic_cast<CEditControl*>(control)) edit->SetSel(0, -1);
}

// Prefers the first reachable tab stop, then the first reachable control that takes focus, and at
// last the dialog's own window, which still receives keys.
void CDialog::FocusFirstControl() {
  CDialogControl* first = nullptr;
  for (const auto& c : m_controls) {
    if (!c->TakesFocus() || !c->Reachable()) continue;
    if (c->IsTabStop()) {
      first = c.get();
      break;
    }
    if (!first) first = c.get();
  }
  if (first) {
    GotoDlgCtrl(first);
  } else {
    ::SetFocus(m_hWnd);
  }
}

// Searches back to the nearest WS_GROUP control, or the first control of all, and forward to just
// before the next one. With A (group), B, C, OK (group), asking for B gives A, B and C. Controls
// of another kind in that range are dropped.
std::vector<CDialogControl*> CDialog::GroupOf(const CDialogControl& control) const {
  const auto it = std::find_if(m_controls.begin(), m_controls.end(), [&](const auto& c) { return c.get() == &control; });
  if (it == m_controls.end()) return {};
  auto begin = it;
  while (begin != m_controls.begin() && !(*begin)->StartsGroup()) --begin;
  auto end = it + 1;
  while (end != m_controls.end() && !(*end)->StartsGroup()) ++end;
  std::vector<CDialogControl*> group;
  for (auto c = begin; c != end; ++c) {
    if ((*c)->GetKind() == control.GetKind()) group.push_back(c->get());
  }
  return group;
}

CDialogControl* CDialog::CurrentDefaultButton() const {
  if (CDialogControl* focus = ControlOf(::GetFocus()); focus && focus->GetKind() == CDialogControl::Kind::PushButton) {
    return focus;
  }
  for (const auto& c : m_controls) {
    const auto* button = dynamic_cast<const CButtonControl*>(c.get());
    if (button && button->GetKind() == CDialogControl::Kind::PushButton && button->IsDefaultStyle()) return c.get();
  }
  return nullptr;
}

void CDialog::RedrawControl(const CDialogControl&) {
  // The dialog draws all of itself at once: a control's change is a change of the dialog.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDialog::Paint() {
  CPaintDC dc(this);
  Canvas8 canvas = GetDCCanvas(dc.m_hDC);
  RECT whole;
  GetClientRect(&whole);
  m_painter.DialogFrame(canvas, whole, WindowTitle(m_hWnd), m_active);
  const HWND focus = ::GetFocus();
  // Group boxes first: the controls they frame are drawn over them.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : m_controls) {
      // Pass 0 lets through only group boxes and pass 1 only the others; hidden controls are
      // skipped in both.
      if ((c->GetKind() == CDialogControl::Kind::GroupBox) != (pass == 0) || !c->IsWindowVisible()) continue;
      c->Paint(canvas, c->Rect(), m_painter, focus == c->m_hWnd);
    }
  }
}

const MessageMapBase* CDialog::GetMessageMap() const {
  using Map = MessageMap<CDialog>;
  static const Map map(CWnd::GetMessageMap(), {
                                                  Map::Command(IDOK, &CDialog::OnOK),
                                                  Map::Command(IDCANCEL, &CDialog::OnCancel),
                                              });
  return &map;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answered before the message map, since the result of OnInitDialog must reach DoModal
  // unchanged.
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Sent as a command, so closing the window takes the same path through the message map to
      // OnCancel as a Cancel button.
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Paint covers the whole window, so erasing first would only flicker.
      return TRUE;
    case WM_NCACTIVATE:
      // m_active picks the caption's look, hence the repaint.
      m_active = wParam != 0;
      Invalidate(FALSE);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) {
        // Remembered for the next activation, which restores it if that control is still enabled
        // and visible. Otherwise the first control gets the focus, unless some control has it
        // already.
        if (ControlOf(::GetFocus())) m_lastFocus = ::GetFocus();
      } else if (CDialogControl* last = ControlOf(m_lastFocus); last && last->Reachable()) {
        ::SetFocus(m_lastFocus);
      } else if (!ControlOf(::GetFocus())) {
        FocusFirstControl();
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
      // Reached when the dialog's own window has the focus; a focused control passes its keys to
      // HandleDialogKey itself.
      if (HandleDialogKey(m_hWnd, message, static_cast<UINT>(wParam))) return 0;
      break;
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

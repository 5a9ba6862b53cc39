/*
 * Edits the saver's settings in a dialog. The constructor reads them into members, the data
 * exchange moves them to and from the controls, and SaveSettings writes them when its caller asks.
 * The radio groups use two sets of fields: m_nType and m_nNumBalls bring the loaded selection in,
 * and the two Choice fields take the picked buttons out. A timer keeps the password button in step
 * with the protection box.
 */
#include "ui/ConfigDlg.h"

#include "app/Settings.h"
#include "platform/MessageBox.h"
#include "platform/WinApp.h"
#include "platform/dialogs/DialogDataExchange.h"
#include "res/ResourceIds.h"
#include "ui/AboutDlg.h"
#include "ui/ChangePasswordDlg.h"
#include "ui/DialogIds.h"
#include "ui/ProfileAccess.h"

using namespace settings;

CConfigDlg::CConfigDlg(CWnd* pParent) : CDialog(kDialogConfigure, pParent) {
  m_nNumStars = static_cast<std::uint16_t>(ReadProfileInt(kNumStars));
  m_nNumBalls = static_cast<std::int16_t>(ReadProfileInt(kNumBalls));
  m_nDelay = static_cast<std::uint16_t>(ReadProfileInt(kADelay));
  m_nType = static_cast<std::int16_t>(ReadProfileInt(kType));
  m_bSound = static_cast<std::int16_t>(ReadProfileInt(kSound));
  m_bProtect = static_cast<std::int16_t>(ReadProfileInt(kProtect));
}

const MessageMapBase* CConfigDlg::GetMessageMap() const {
  using Map = MessageMap<CConfigDlg>;
  // Chained to the base map, so messages without an entry here still reach CDialog's handlers.
  static const Map map(CDialog::GetMessageMap(), {
                                                     Map::Command(ids::kSetPassword, &CConfigDlg::OnSetPassword),
                                                     Map::Command(ids::kAbout, &CConfigDlg::OnAbout),
                                                     Map::On<WM_TIMER>(&CConfigDlg::OnTimer),
                                                 });
  return &map;
}

void CConfigDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, ids::kNumStarsEdit, m_nNumStars);
  DDV_MinMaxUInt(pDX, m_nNumStars, kNumStarsMin, kNumStarsMax);
  DDX_Check(pDX, ids::kSoundCheck, m_bSound);
  DDX_Check(pDX, ids::kProtectCheck, m_bProtect);
  DDX_Text(pDX, ids::kDelayEdit, m_nDelay);
  DDV_MinMaxUInt(pDX, m_nDelay, kADelayMin, kADelayMax);
  if (pDX->Failed()) return;
  // The setting's value is the id of the checked button itself, which is why OnInitDialog can hand
  // the loaded value straight to CheckRadioButton.
  m_nTypeChoice = static_cast<std::int16_t>(GetCheckedRadioButton(kTypeNormal, kTypeFastest));
  m_nNumBallsChoice = static_cast<std::int16_t>(GetCheckedRadioButton(kNumBalls8, kNumBalls32));
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  m_nTimerID = ids::kDialogTimer;
  SetTimer(m_nTimerID, 1, nullptr);
  CheckRadioButton(kTypeNormal, kTypeFastest, m_nType);
  CheckRadioButton(kNumBalls8, kNumBalls32, m_nNumBalls);
  return TRUE;
}

void CConfigDlg::OnTimer(UINT nIDEvent) {
  // Reads just this one control: a full UpdateData on every tick would run the range checks on
  // half-typed numbers.
  m_bProtect = static_cast<std::int16_t>(IsDlgButtonChecked(ids::kProtectCheck));
  if (CWnd* button = GetDlgItem(ids::kSetPassword)) button->EnableWindow(m_bProtect ? TRUE : FALSE);
  CDialog::OnTimer(nIDEvent);
}

void CConfigDlg::OnSetPassword() {
  CChangePasswordDlg dialog(nullptr);
  // That dialog writes the password on its own OK, so cancelling the configuration afterwards does
  // not undo the change.
  dialog.DoModal();
}

void CConfigDlg::OnAbout() {
  CAboutDlg dialog(nullptr);
  dialog.DoModal();
}

void CConfigDlg::OnCancel() {
  KillTimer(m_nTimerID);
  CDialog::OnCancel();
}

BOOL CConfigDlg::SaveSettings() {
  // Needs a successful exchange first, since the Choice fields are 0 until then. Keys are written
  // one by one: if the third write fails, the first two stay changed.
  const struct {
    const char* key;
    int value;
  } writes[] = {
      {kType.name, m_nTypeChoice},    {kNumStars.name, m_nNumStars}, {kSound.name, m_bSound},
      {kNumBalls.name, m_nNumBallsChoice}, {kADelay.name, m_nDelay},   {kProtect.name, m_bProtect},
  };
  for (const auto& w : writes) {
    if (!WriteProfileIntValue(w.key, w.value)) {
      AfxMessageBox(kUnableToWriteMessage);
      return FALSE;
    }
  }
  return TRUE;
}

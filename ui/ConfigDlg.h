// The configuration dialog: number of stars, maximum star speed, number of
// glimmets, animation delay, sound and password protection. It reads the
// settings when constructed; SaveSettings writes them after OK.
#pragma once

#include <cstdint>

#include "platform/dialogs/Dialog.h"

class CConfigDlg : public CDialog {
 public:
  explicit CConfigDlg(CWnd* pParent = nullptr);

  std::uint16_t m_nNumStars = 0;
  std::int16_t m_nNumBalls = 0;
  std::int16_t m_nType = 0;
  std::int16_t m_bSound = 0;
  std::int16_t m_bProtect = 0;
  std::int16_t m_nTypeChoice = 0;
  std::int16_t m_nNumBallsChoice = 0;
  std::uint16_t m_nTimerID = 0;
  std::uint16_t m_nDelay = 0;

  // Writes the six settings; at the first write that fails, stops with one
  // message and returns FALSE.
  BOOL SaveSettings();

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(UINT nIDEvent);
  void OnSetPassword();
  void OnAbout();

 protected:
  const MessageMapBase* GetMessageMap() const override;
};

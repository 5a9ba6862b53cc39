// The application object: its start-up hook, the message loop that runs
// until the main window is gone, its profile file and dialog colours.
#pragma once

#include <string>

#include "platform/MessageMap.h"
#include "platform/Window.h"

class CWinApp : public CCmdTarget {
 public:
  // appName null: the title comes from string resource 57344 when the framework starts.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  const char* m_pszAppName = nullptr;
  const char* m_pszProfileName = nullptr;
  const char* m_lpCmdLine = "";
  CWnd* m_pMainWnd = nullptr;

  virtual BOOL InitInstance() { return TRUE; }
  // The message loop: until WM_QUIT, which follows the main window's destruction.
  virtual int Run();
  virtual int ExitInstance();

  void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
  COLORREF DialogBkColor() const { return m_dialogBk; }
  COLORREF DialogTextColor() const { return m_dialogText; }

  // Settings in the private profile file named by m_pszProfileName.
  UINT GetProfileInt(const char* section, const char* key, int defaultValue);
  CString GetProfileString(const char* section, const char* key, const char* defaultValue = nullptr);
  BOOL WriteProfileInt(const char* section, const char* key, int value);
  // Every write goes through WriteProfileString (a seam for tests that make a write fail).
  virtual BOOL WriteProfileString(const char* section, const char* key, const char* value);

  // The framework's start: title, command line, InitInstance, then the loop.
  int Start(const char* commandLine);

 private:
  std::string m_title;
  COLORREF m_dialogBk = RGB(255, 255, 255);
  COLORREF m_dialogText = RGB(0, 0, 0);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The one string resource that names the application.
inline constexpr int kAppTitleStringId = 57344;

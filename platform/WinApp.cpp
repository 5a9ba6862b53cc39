/*
 * Holds the current application object and drives its run. The constructor registers the object;
 * Start fills in title and command line, calls InitInstance and enters the message loop. The loop
 * ends after WindowGone, called for the main window, clears m_pMainWnd and posts the quit message;
 * ExitInstance then supplies the return value.
 */
#include "platform/WinApp.h"

#include <string>

#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Resources.h"
#include "platform/WindowManager.h"

namespace {
CWinApp*& CurrentApp() {
  static CWinApp* app = nullptr;
  return app;
}
}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { CurrentApp() = this; }

CWinApp::~CWinApp() {
  // An object that a later one has replaced leaves the newer registration alone.
  if (CurrentApp() == this) CurrentApp() = nullptr;
}

CWinApp* AfxGetApp() { return CurrentApp(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

void wm::WindowGone(CWnd* object) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == object) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
}

int CWinApp::Run() {
  // WindowGone posts the quit only for a main window, so without one the loop could wait forever.
  if (!m_pMainWnd) return ExitInstance();
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return ExitInstance();
}

int CWinApp::ExitInstance() { return QuitExitCode(); }

int CWinApp::Start(const char* commandLine) {
  if (!m_pszAppName) {
    // m_title owns the text m_pszAppName points to, so it must stay unchanged while that pointer
    // is in use.
    m_title = LoadString(kAppTitleStringId).value_or("");
    m_pszAppName = m_title.c_str();
  }
  m_lpCmdLine = commandLine ? commandLine : "";
  if (!InitInstance()) return ExitInstance();
  return Run();
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) {
  m_dialogBk = background;
  m_dialogText = text;
}

UINT CWinApp::GetProfileInt(const char* section, const char* key, int defaultValue) {
  return static_cast<UINT>(GetPrivateProfileInt(section, key, defaultValue, m_pszProfileName));
}

CString CWinApp::GetProfileString(const char* section, const char* key, const char* defaultValue) {
  char buffer[260] = {};
  GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", buffer, sizeof buffer, m_pszProfileName);
  return CString(buffer);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* key, int value) {
  return WriteProfileString(section, key, std::to_string(value).c_str());
}

BOOL CWinApp::WriteProfileString(const char* section, const char* key, const char* value) {
  return WritePrivateProfileString(section, key, value, m_pszProfileName);
}

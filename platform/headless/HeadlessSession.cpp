/*
 * Sets up the platform's process-wide state around one backend and undoes it, clearing leftovers
 * both times, so sessions can follow one another but must not overlap.
 */
#include "platform/headless/HeadlessSession.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/SystemServices.h"
#include "platform/WindowManager.h"
#include "platform/WindowRegistry.h"

namespace {
void ClearPlatform() {
  wm::DestroyAllAndReset();
  ResetSystemServices();
  ClearRecordedMessageBoxes();
  SetMessageBoxHandler({});
}
}  // namespace

HeadlessSession::HeadlessSession(int width, int height, DWORD startTime) : m_backend(startTime) {
  InstallBackend(nullptr);
  ClearPlatform();
  char pattern[] = "/tmp/zumbly-titles-XXXXXX";
  // mkdtemp fills in the Xs in place; if it fails, m_titleFolder stays empty and the destructor
  // removes nothing.
  if (const char* dir = ::mkdtemp(pattern)) m_titleFolder = dir;
  SetTitleRegistryFolder(m_titleFolder);
  InstallScreen(width, height);
  InstallBackend(&m_backend);
  wm::Manager();  // installs the window geometry
}

HeadlessSession::~HeadlessSession() {
  // Windows are destroyed while the backend is still installed, and it is uninstalled before
  // m_backend itself goes.
  ClearPlatform();
  InstallBackend(nullptr);
  SetTitleRegistryFolder("");
  std::error_code ignored;
  if (!m_titleFolder.empty()) std::filesystem::remove_all(m_titleFolder, ignored);
}

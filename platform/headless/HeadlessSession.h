// A whole headless platform for one test: screen, backend, a private
// folder for the window titles shared between instances, and a clean slate
// afterwards (every window destroyed, queue, timers and notices forgotten).
#pragma once

#include <string>

#include "platform/headless/HeadlessBackend.h"

class HeadlessSession {
 public:
  explicit HeadlessSession(int width = 640, int height = 480, DWORD startTime = 0);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  HeadlessBackend& Backend() { return m_backend; }
  HeadlessBackend* operator->() { return &m_backend; }
  // The folder where this session's window titles are published (share it with a helper process).
  const std::string& TitleFolder() const { return m_titleFolder; }

 private:
  HeadlessBackend m_backend;
  std::string m_titleFolder;
};

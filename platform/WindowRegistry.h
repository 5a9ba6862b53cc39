// Window titles shared between the running instances of the program of one
// user, so that FindWindow sees the windows of other instances. Each live
// top-level window holds a shared lock on one small file (its title inside)
// in a per-user runtime folder; a prober asks for an exclusive lock without
// waiting, which fails exactly while a live process holds the file. The
// kernel drops the locks of a process that dies, so a crash leaves nothing
// that still counts; such leftovers are removed by the next prober.
#pragma once

#include <memory>
#include <string>

class TitleEntry {
 public:
  // Null when the folder cannot be used (the window is then only known locally).
  static std::unique_ptr<TitleEntry> Publish(const std::string& title);
  ~TitleEntry();
  TitleEntry(const TitleEntry&) = delete;
  TitleEntry& operator=(const TitleEntry&) = delete;

 private:
  TitleEntry(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
  int m_fd;
  std::string m_path;
};

// Whether some live process (this one included) holds a window with exactly this title.
bool TitlePublished(const std::string& title);

// The folder: $XDG_RUNTIME_DIR/zumbly, else /tmp/zumbly-<uid>; created 0700
// and used only when it is a directory of ours that nobody else can write.
// Tests point it elsewhere; an empty text restores the default.
void SetTitleRegistryFolder(std::string folder);
// The folder in use, created when missing; empty when there is none that can be used safely.
std::string TitleRegistryFolder();

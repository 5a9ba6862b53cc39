// A plain X window of another client, as a screen-saver daemon or its
// settings program makes one for a module: top-level, no children, a solid
// background, mapped at a given place. Xlib stays in its own source file: its
// macros (None, Status, ...) clash with GoogleTest's names.
#pragma once

#include <string>
#include <vector>

class PlainXWindow {
 public:
  // What another client can see of the window; compared before and after a module used it.
  struct Look {
    bool exists = false;
    int x = 0, y = 0, width = 0, height = 0;
    int mapState = 0;
    long ownEventMask = 0;    // what this client selected
    long allEventMasks = 0;   // every client's selection together
    unsigned long colormap = 0;
    bool overrideRedirect = false;
    int bitGravity = 0;
    std::vector<std::string> properties;  // names, sorted
    unsigned long children = 0;
    bool operator==(const Look&) const = default;
  };

  // Connects to `display` and maps the window; Id() is 0 when that failed.
  PlainXWindow(const std::string& display, int x, int y, int width, int height, unsigned long background);
  PlainXWindow(const PlainXWindow&) = delete;
  PlainXWindow& operator=(const PlainXWindow&) = delete;
  ~PlainXWindow();

  unsigned long Id() const { return m_window; }
  std::string HexId() const;
  void Resize(int width, int height);
  void Destroy();
  Look Read() const;

 private:
  void* m_display = nullptr;  // Display*
  unsigned long m_window = 0;
};

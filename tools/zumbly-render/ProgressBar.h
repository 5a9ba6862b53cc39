// A one-line progress bar on standard error, redrawn in place; shown only
// when standard error is a terminal, so that logs stay clean.
#pragma once

#include <cstdio>

class ProgressBar {
 public:
  ProgressBar(long total, bool enabled);
  ~ProgressBar();
  void Update(long done);

 private:
  long m_total;
  bool m_enabled;
  int m_lastPercent = -1;
};

// Whether a render of this many steps is long enough to show progress for.
bool WantsProgressBar(long steps);

/*
 * Draws the bar from a step count, touching the terminal only when the whole percentage changes.
 */
#include "tools/zumbly-render/ProgressBar.h"

#include <unistd.h>

#include <string>

// A total of zero or less becomes 1, so that Update never divides by zero.
ProgressBar::ProgressBar(long total, bool enabled) : m_total(total > 0 ? total : 1), m_enabled(enabled) {}

ProgressBar::~ProgressBar() {
  // Moves off the bar's line, but only if a bar was drawn.
  if (m_enabled && m_lastPercent >= 0) std::fputc('\n', stderr);
}

void ProgressBar::Update(long done) {
  if (!m_enabled) return;
  const int percent = static_cast<int>(done * 100 / m_total);
  if (percent == m_lastPercent) return;
  m_lastPercent = percent;
  constexpr int kWidth = 40;
  // 50% fills 20 of the 40 cells.
  const int filled = percent * kWidth / 100;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %3d%%  step %ld of %ld", bar.c_str(), percent, done, m_total);
  std::fflush(stderr);
}

bool WantsProgressBar(long steps) { return steps >= 100 && ::isatty(STDERR_FILENO); }

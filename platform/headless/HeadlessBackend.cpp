/*
 * Simulates time, input and sound in memory, so a wait moves a clock instead of sleeping. Time is
 * kept twice: m_now wraps as a DWORD, while m_unwrappedNow counts on in 64 bits and orders the
 * actions. RunFor drains messages, lets WaitForEvent move to the nearest deadline or action, and
 * repeats until its end time. A wait that would pass m_capEnd queues a Quit event instead.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Messages.h"
#include "platform/Wave.h"

namespace {
// A program that keeps producing messages without ever waiting is stuck (a
// paint handler that never validates, a message posted from its own handler).
constexpr int kMaxMessagesPerPump = 1'000'000;
}  // namespace

// m_grace must stay declared before m_capEnd, whose initial value reads it.
HeadlessBackend::HeadlessBackend(DWORD startTime)
    : m_now(startTime), m_unwrappedNow(startTime), m_capEnd(static_cast<std::int64_t>(startTime) + m_grace) {}

bool HeadlessBackend::PollEvent(InputEvent& event) {
  if (m_events.empty()) return false;
  event = m_events.front();
  m_events.pop_front();
  return true;
}

bool HeadlessBackend::ActionDue() const { return !m_actions.empty() && m_actions.begin()->first <= m_unwrappedNow; }

void HeadlessBackend::RunDueActions() {
  while (ActionDue()) {
    auto it = m_actions.begin();
    auto action = std::move(it->second);
    // Erased before it runs, so an action may schedule others or wait itself without being run
    // twice.
    m_actions.erase(it);
    action();
  }
}

void HeadlessBackend::WaitForEvent(std::optional<DWORD> until) {
  if (!m_events.empty()) return;
  if (ActionDue()) {
    RunDueActions();
    return;
  }
  std::optional<std::int64_t> target;
  // The signed difference carries a deadline across the DWORD wrap: with m_now 0xFFFFFFF0 and
  // until 0x10 it is 32 ms. A deadline already past counts as now.
  if (until) target = m_unwrappedNow + std::max<std::int32_t>(0, static_cast<std::int32_t>(*until - m_now));
  if (!m_actions.empty() && (!target || m_actions.begin()->first < *target)) target = m_actions.begin()->first;
  if (!target || *target > m_capEnd) {
    // Nothing will ever happen, or the program runs past what the test allowed: make it quit.
    m_unwrappedNow = std::max(m_unwrappedNow, m_capEnd);
    m_now = static_cast<DWORD>(m_unwrappedNow);
    m_capReached = true;
    m_events.push_back(InputEvent{InputEvent::Kind::Quit});
    return;
  }
  if (*target > m_unwrappedNow) {
    m_unwrappedNow = *target;
    m_now = static_cast<DWORD>(m_unwrappedNow);
  }
  RunDueActions();
}

void HeadlessBackend::Present(PaletteScreen& screen) {
  ++m_presents;
  screen.TakeDirty(m_taken);
  // A present without changes keeps the previous rectangles; the swap hands their storage back for
  // the next take.
  if (!m_taken.empty()) m_lastPresented.swap(m_taken);
}

bool HeadlessBackend::PlaySound(std::span<const std::uint8_t> wave) {
  const auto info = ParseWave(wave);
  if (!info) return false;
  // Only a wave that parses cuts off the current sound. The stop must come before push_back, since
  // StopSound marks the last entry.
  StopSound();
  if (m_sounds.size() == kKeptSounds) m_sounds.pop_front();
  m_sounds.push_back(PlayedSound{m_now, info->DurationMs(), std::nullopt, {wave.begin(), wave.end()}});
  ++m_soundsPlayed;
  return true;
}

void HeadlessBackend::StopSound() {
  if (SoundPlaying()) m_sounds.back().stoppedAt = m_now;
}

bool HeadlessBackend::SoundPlaying() {
  if (m_sounds.empty()) return false;
  const PlayedSound& s = m_sounds.back();
  // A sound started at 100 for 50 ms plays at 149 and is over at 150, its stoppedAt staying empty.
  return !s.stoppedAt && static_cast<std::int32_t>(m_now - (s.start + s.durationMs)) < 0;
}

void HeadlessBackend::At(DWORD time, std::function<void()> action) {
  const std::int64_t when = m_unwrappedNow + static_cast<std::int32_t>(time - m_now);
  // A time already past becomes now, yet the action is left for the next wait to run. Equal times
  // run in the order they were scheduled.
  m_actions.emplace(std::max(when, m_unwrappedNow), std::move(action));
}

bool HeadlessBackend::RunFor(DWORD ms) {
  const std::int64_t end = m_unwrappedNow + ms;
  m_capEnd = end + m_grace;
  for (;;) {
    int handled = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      DispatchMessage(&msg);
      if (++handled > kMaxMessagesPerPump) {
        m_capReached = true;
        PostQuitMessage(1);
        return false;
      }
    }
    if (QuitRequested()) return false;
    if (!m_events.empty()) continue;
    // An action due exactly at the end still runs before the loop is left.
    if (m_unwrappedNow >= end && !ActionDue()) break;
    const std::optional<DWORD> due = NextTimerDue();
    std::int64_t target = end;
    if (due) target = std::min(target, m_unwrappedNow + std::max<std::int32_t>(0, static_cast<std::int32_t>(*due - m_now)));
    WaitForEvent(static_cast<DWORD>(target));
  }
  PumpWaitingMessages();
  return !QuitRequested();
}

const TopLevelWindowInfo* HeadlessBackend::WindowTitled(const std::string& title) const {
  // The result points into m_windows, so it must not be kept past the next TopLevelWindowsChanged.
  for (const auto& w : m_windows) {
    if (w.title == title) return &w;
  }
  return nullptr;
}

void HeadlessBackend::KeyDown(UINT vk, bool alt) {
  InputEvent e{InputEvent::Kind::KeyDown};
  e.vk = vk;
  e.alt = alt;
  Inject(e);
}

void HeadlessBackend::KeyUp(UINT vk, bool alt) {
  InputEvent e{InputEvent::Kind::KeyUp};
  e.vk = vk;
  e.alt = alt;
  Inject(e);
}

void HeadlessBackend::Char(std::uint8_t ch, bool alt) {
  InputEvent e{InputEvent::Kind::Char};
  e.ch = ch;
  e.alt = alt;
  Inject(e);
}

void HeadlessBackend::Type(const std::string& text) {
  // Goes in byte by byte, without key-down or key-up events.
  for (unsigned char c : text) Char(c);
}

void HeadlessBackend::MouseMove(int x, int y) {
  InputEvent e{InputEvent::Kind::MouseMove};
  e.x = x;
  e.y = y;
  Inject(e);
}

void HeadlessBackend::ButtonDown(int button, int x, int y) {
  InputEvent e{InputEvent::Kind::ButtonDown};
  e.button = button;
  e.x = x;
  e.y = y;
  Inject(e);
}

void HeadlessBackend::ButtonUp(int button, int x, int y) {
  InputEvent e{InputEvent::Kind::ButtonUp};
  e.button = button;
  e.x = x;
  e.y = y;
  Inject(e);
}

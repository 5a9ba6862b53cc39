// A backend without a display, for tests and off-screen rendering: a
// virtual clock that only moves when the test (or a wait of the program)
// moves it, input injected now or scheduled for a virtual time, and read
// access to everything the program shows, plays and tells the system.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

struct PlayedSound {
  DWORD start = 0;
  DWORD durationMs = 0;
  std::optional<DWORD> stoppedAt;
  std::vector<std::uint8_t> image;  // the RIFF WAVE image as handed over
};

// How many of the last sounds played the backend keeps whole: enough for any
// test to look back at, few enough that a long run does not grow with its sounds.
inline constexpr std::size_t kKeptSounds = 8;

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(DWORD startTime = 0);

  // --- Backend ---
  DWORD Now() override { return m_now; }
  // Moves the clock to `until` or to the next scheduled action, whichever
  // comes first, and runs the actions due. With nothing to wait for, or past
  // the time cap, the program is asked to quit (see CapReached).
  void WaitForEvent(std::optional<DWORD> until) override;
  bool PollEvent(InputEvent& event) override;
  void Present(PaletteScreen& screen) override;
  void TopLevelWindowsChanged(const std::vector<TopLevelWindowInfo>& windows) override { m_windows = windows; }
  void SetScreenSaverRunning(bool running) override { m_saverRunning.push_back(running); }
  void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
  void GrabInput(bool grab) override { m_grabbed = grab; }
  void Beep(UINT type) override { m_beeps.push_back(type); }
  bool PlaySound(std::span<const std::uint8_t> wave) override;
  void StopSound() override;
  bool SoundPlaying() override;

  // --- Time and scheduling ---
  // Runs `action` when the clock reaches `time` (inside whatever loop is waiting then, modal loops included).
  void At(DWORD time, std::function<void()> action);
  void After(DWORD delay, std::function<void()> action) { At(m_now + delay, std::move(action)); }
  // Handles everything that is due now. FALSE when the program has quit.
  bool RunUntilIdle() { return RunFor(0); }
  // Advances the clock by `ms`, handling every message, timer and action due on the way.
  bool RunFor(DWORD ms);
  // How far past the end of RunFor (or past now, for loops run outside it) a
  // modal loop may run before the program is made to quit.
  void SetTimeCapGrace(DWORD ms) {
    m_grace = ms;
    m_capEnd = m_unwrappedNow + ms;
  }
  bool CapReached() const { return m_capReached; }

  // --- Input, queued for the program now ---
  void Inject(const InputEvent& event) { m_events.push_back(event); }
  void KeyDown(UINT vk, bool alt = false);
  void KeyUp(UINT vk, bool alt = false);
  void Key(UINT vk) { KeyDown(vk); KeyUp(vk); }
  void AltKey(UINT vk) { KeyDown(vk, true); KeyUp(vk, true); }
  void Char(std::uint8_t ch, bool alt = false);
  void Type(const std::string& text);
  void MouseMove(int x, int y);
  void ButtonDown(int button, int x, int y);
  void ButtonUp(int button, int x, int y);
  void Click(int button, int x, int y) { ButtonDown(button, x, y); ButtonUp(button, x, y); }
  void OtherApplicationActivated() { Inject(InputEvent{InputEvent::Kind::AppDeactivated}); }
  void ApplicationReturned() { Inject(InputEvent{InputEvent::Kind::AppActivated}); }
  // The desktop's close of a top-level window (null: the active one).
  void CloseRequest(HWND window) { Inject(InputEvent{.kind = InputEvent::Kind::Close, .window = window}); }
  // The session ends under the program (the desktop's shutdown, a signal).
  void SessionEnds() { Inject(InputEvent{InputEvent::Kind::Quit}); }

  // --- What the program did ---
  const std::vector<TopLevelWindowInfo>& Windows() const { return m_windows; }
  const TopLevelWindowInfo* WindowTitled(const std::string& title) const;
  // Every running notice given, in order; the last one is the current state.
  const std::vector<bool>& RunningNotices() const { return m_saverRunning; }
  bool ScreenSaverRunning() const { return !m_saverRunning.empty() && m_saverRunning.back(); }
  std::optional<bool> CursorVisible() const { return m_cursorVisible; }
  bool InputGrabbed() const { return m_grabbed; }
  const std::vector<UINT>& Beeps() const { return m_beeps; }
  // The last kKeptSounds sounds played, oldest first, and how many were played in all.
  const std::deque<PlayedSound>& Sounds() const { return m_sounds; }
  std::size_t SoundsPlayed() const { return m_soundsPlayed; }
  int PresentCount() const { return m_presents; }
  // Screen rectangles shown by the last Present that had changes.
  const std::vector<RECT>& LastPresented() const { return m_lastPresented; }

 private:
  bool ActionDue() const;
  void RunDueActions();

  DWORD m_now;
  std::deque<InputEvent> m_events;
  std::multimap<std::int64_t, std::function<void()>> m_actions;  // by virtual time (unwrapped)
  std::int64_t m_unwrappedNow;
  DWORD m_grace = 60000;
  std::int64_t m_capEnd;  // no virtual time beyond this
  bool m_capReached = false;

  std::vector<TopLevelWindowInfo> m_windows;
  std::vector<bool> m_saverRunning;
  std::optional<bool> m_cursorVisible;
  bool m_grabbed = false;
  std::vector<UINT> m_beeps;
  std::deque<PlayedSound> m_sounds;
  std::size_t m_soundsPlayed = 0;
  int m_presents = 0;
  std::vector<RECT> m_lastPresented;
  std::vector<RECT> m_taken;  // kept between presents so that taking the dirty rectangles allocates nothing
};

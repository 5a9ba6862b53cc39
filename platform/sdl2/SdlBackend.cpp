#include "platform/sdl2/SdlBackend.h"

#include <algorithm>
#include <limits>

#include "platform/sdl2/VirtualKeys.h"
#include "platform/sdl2/Windows1252.h"

SdlBackend::SdlBackend(SDL_Rect primary, int scale)
    : m_start(SDL_GetTicks64()), m_primary(primary), m_display(std::make_unique<SdlDisplay>(primary, scale)) {
  SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
  m_guard.Hold(nullptr, m_primary);
  m_display.reset();
  m_foreign.reset();
  SDL_Quit();
}

DWORD SdlBackend::Now() { return static_cast<DWORD>(SDL_GetTicks64() - m_start); }

void SdlBackend::WaitForEvent(std::optional<DWORD> until) {
  m_audio.LetGoWhenIdle();
  if (!m_pending.empty() || (m_foreign && m_foreign->Gone())) return;
  // Tick counts wrap: the difference, read as signed, is what is left.
  std::optional<std::int64_t> left;
  if (until) left = static_cast<std::int32_t>(*until - Now());
  if (m_guard.Holding()) {
    const auto check = static_cast<std::int64_t>(m_guard.NextCheck()) - static_cast<std::int64_t>(SDL_GetTicks64());
    left = left ? std::min(*left, check) : check;
  }
  m_pumpDue = true;
  if (left && *left <= 0) return;
  std::optional<int> timeout;
  if (left) timeout = static_cast<int>(std::min<std::int64_t>(*left, std::numeric_limits<int>::max()));
  // Asked once, of the first window: every window of ours is on the one connection.
  if (!m_wait) {
    if (SDL_Window* window = m_display->AnyWindow()) m_wait.emplace(window);
  }
  if (m_wait && m_wait->Usable()) {
    m_wait->Wait(timeout);
  } else if (timeout) {
    SDL_WaitEventTimeout(nullptr, *timeout);
  } else {
    SDL_WaitEvent(nullptr);
  }
}

bool SdlBackend::PollEvent(InputEvent& event) {
  if (m_foreign && m_foreign->Gone()) QueueQuitOnce();
  // Pumping reads the display connection several times over, so it is done once after each
  // wait, when input can have come, and otherwise only now and then (for a caller that polls
  // without waiting). What came in between is found by the next wait, which then ends at once.
  const Uint64 now = SDL_GetTicks64();
  if (m_pending.empty() && (m_pumpDue || now - m_lastPump >= kPumpIntervalMs)) {
    SDL_PumpEvents();
    m_pumpDue = false;
    m_lastPump = now;
  }
  SDL_Event e;
  while (m_pending.empty() && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) Translate(e);
  // Before any input is handed on: handling it may take long (a prompt to
  // open), and a focus taken away must be back before SDL lets go of its grab.
  if (m_guard.CheckIfDue(now)) {
    // Another client took the window's hold away, and it has been put back:
    // as another application coming and going, which a protected saver answers
    // with its password prompt.
    m_pending.push_back(InputEvent{.kind = InputEvent::Kind::AppDeactivated});
    m_pending.push_back(InputEvent{.kind = InputEvent::Kind::AppActivated});
    m_active = true;
  }
  if (m_pending.empty()) return false;
  event = m_pending.front();
  m_pending.pop_front();
  return true;
}

void SdlBackend::Translate(const SDL_Event& e) {
  if (m_foreign) {
    switch (m_foreign->Classify(e)) {
      case ForeignWindow::Meaning::Ours: break;
      case ForeignWindow::Meaning::Ignore: return;
      case ForeignWindow::Meaning::Gone: QueueQuitOnce(); return;
      case ForeignWindow::Meaning::Resized:
        m_resized = true;
        QueueQuitOnce();
        return;
    }
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!m_display->Owns(e.key.windowID) && e.key.windowID != 0) return;
      InputEvent in;
      in.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      in.vk = VirtualKeyFor(e.key.keysym.sym);
      in.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      in.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      in.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      m_pending.push_back(in);
      return;
    }
    case SDL_TEXTINPUT:
      for (char c : Utf8ToWindows1252(e.text.text)) {
        InputEvent in;
        in.kind = InputEvent::Kind::Char;
        in.ch = static_cast<std::uint8_t>(c);
        m_pending.push_back(in);
      }
      return;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      const auto at = m_display->ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
      if (!at) return;
      InputEvent in;
      in.kind = InputEvent::Kind::MouseMove;
      in.x = at->x;
      in.y = at->y;
      m_pending.push_back(in);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      static constexpr int kButtons[] = {-1, 0, 1, 2};  // SDL numbers left, middle, right from 1
      if (e.button.button >= std::size(kButtons)) return;
      const auto at = m_display->ToScreen(e.button.windowID, e.button.x, e.button.y);
      if (!at) return;
      InputEvent in;
      in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      in.button = kButtons[e.button.button];
      in.x = at->x;
      in.y = at->y;
      if (in.button >= 0) m_pending.push_back(in);
      return;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(e.window);
      return;
    case SDL_SYSWMEVENT:
      m_guard.Notice(e);
      return;
    case SDL_QUIT:
      // Only the session's end: SIGTERM or SIGINT, which SDL turns into a quit.
      // Window closes arrive as window events (SDL is told not to make them a quit).
      QueueQuitOnce();
      return;
    default:
      return;
  }
}

// The session ends once, however many signals say so.
void SdlBackend::QueueQuitOnce() {
  if (m_quitSent) return;
  m_quitSent = true;
  m_pending.push_back(InputEvent{.kind = InputEvent::Kind::Quit});
}

// Focus moving from one of our windows to another arrives as a loss and a
// gain, in either order (SDL reports X focus changes late, window by
// window); only a loss with no window of ours focused and no gain of ours
// queued behind it is another application's.
bool SdlBackend::FocusComingBack() const {
  if (m_display->AnyFocused()) return true;
  SDL_Event queued[64];
  const int n = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  return std::any_of(queued, queued + std::max(n, 0), [this](const SDL_Event& q) {
    return q.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && m_display->Owns(q.window.windowID);
  });
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& e) {
  if (!m_display->Owns(e.windowID)) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m_display->Exposed(e.windowID);
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!m_active) {
        m_active = true;
        m_pending.push_back(InputEvent{.kind = InputEvent::Kind::AppActivated});
      }
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (m_active && !FocusComingBack()) {
        m_active = false;
        m_pending.push_back(InputEvent{.kind = InputEvent::Kind::AppDeactivated});
      }
      return;
    case SDL_WINDOWEVENT_CLOSE:
      // The desktop's close goes to the window's own handling, like input: a
      // protected saver asks for its password, a dialog cancels.
      m_pending.push_back(InputEvent{.kind = InputEvent::Kind::Close, .window = m_display->WindowFor(e.windowID)});
      return;
    default:
      return;
  }
}

void SdlBackend::Present(PaletteScreen& screen) { m_display->Present(screen); }

void SdlBackend::TopLevelWindowsChanged(const std::vector<TopLevelWindowInfo>& windows) {
  m_display->Update(windows);
  FollowGuard();
}

void SdlBackend::SetCursorVisible(bool visible) { m_display->SetCursorWanted(visible); }

void SdlBackend::GrabInput(bool grab) {
  m_grab = grab;
  m_display->SetGrab(grab);
  FollowGuard();
}

void SdlBackend::FollowGuard() { m_guard.Hold(m_grab ? m_display->FullScreenWindow() : nullptr, m_primary); }

void SdlBackend::Beep(UINT) { m_audio.Beep(); }

bool SdlBackend::PlaySound(std::span<const std::uint8_t> wave) { return m_audio.Play(wave); }

void SdlBackend::StopSound() { m_audio.Stop(); }

bool SdlBackend::SoundPlaying() { return m_audio.Playing(); }

void SdlBackend::ShowInForeignWindow(std::unique_ptr<ForeignWindow> window) {
  m_foreign = std::move(window);
  ForeignWindow* foreign = m_foreign.get();
  // Nothing has been shown yet; the window is shown one pixel per screen pixel.
  m_display = std::make_unique<SdlDisplay>(SDL_Rect{0, 0, foreign->Width(), foreign->Height()}, 1);
  m_display->ShowInForeignWindow([foreign] { return foreign->Adopt(); });
}

bool SdlBackend::TakeResize(int& width, int& height) {
  if (!m_foreign || !m_resized) return false;
  m_resized = false;
  m_quitSent = false;
  m_pending.clear();
  width = m_foreign->Width();
  height = m_foreign->Height();
  return true;
}

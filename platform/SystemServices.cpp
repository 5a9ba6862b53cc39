/*
 * Answers system calls from the current screen and the running backend. The backend is optional:
 * without one, beeps and input grabs do nothing and sndPlaySound fails, while the screen-saver
 * notice is still kept in a flag shared by the whole process.
 */
#include "platform/SystemServices.h"

#include <limits>

#include "platform/Backend.h"
#include "platform/Screen.h"
#include "platform/Wave.h"

namespace {
bool& RunningNotice() {
  static bool running = false;
  return running;
}
}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return TheScreen().Width();
    case SM_CYSCREEN: return TheScreen().Height();
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT param, void* pvParam, UINT winIni) {
  (void)winIni;
  if (action != SPI_SCREENSAVERRUNNING) return FALSE;
  // Read before the new state is stored, so that the caller receives the old one.
  const bool previous = RunningNotice();
  RunningNotice() = param != 0;
  if (pvParam) *static_cast<BOOL*>(pvParam) = previous ? TRUE : FALSE;
  if (HasBackend()) TheBackend().SetScreenSaverRunning(param != 0);
  return TRUE;
}

bool ScreenSaverRunningNotice() { return RunningNotice(); }

void MessageBeep(UINT type) {
  if (HasBackend()) TheBackend().Beep(type);
}

BOOL sndPlaySound(const void* sound, UINT flags) {
  if (!HasBackend()) return FALSE;
  Backend& backend = TheBackend();
  if (!sound) {
    backend.StopSound();
    return TRUE;
  }
  // Tested after the null sound, so SND_NOSTOP does not keep a caller from stopping what plays.
  if ((flags & SND_NOSTOP) && backend.SoundPlaying()) return FALSE;
  // Only images in memory can be played: there are no sound files or aliases here.
  const auto image = (flags & SND_MEMORY) ? WaveImageAt(sound, std::numeric_limits<std::size_t>::max() / 2)
                                          : std::nullopt;
  // The parse serves only as a check before playing: the backend is given the whole image, not the
  // parsed samples.
  if (!image || !ParseWave(*image)) {
    if (!(flags & SND_NODEFAULT)) backend.Beep(MB_OK);
    return FALSE;
  }
  if (!backend.PlaySound(*image)) return FALSE;
  if (!(flags & SND_ASYNC)) {
    while (backend.SoundPlaying()) backend.WaitForEvent(backend.Now() + 10);
  }
  return TRUE;
}

void ResetSystemServices() { RunningNotice() = false; }

void GrabDesktopInput(BOOL grab) {
  if (HasBackend()) TheBackend().GrabInput(grab != FALSE);
}

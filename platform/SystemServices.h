// System services the program calls: screen metrics, the screen-saver
// running notice, beeps and the wave-sound player.
#pragma once

#include "platform/WinUser.h"

int GetSystemMetrics(int index);
// SPI_SCREENSAVERRUNNING: `param` is the new state; the previous one goes to
// *(BOOL*)pvParam when given. Other actions are not supported (FALSE).
BOOL SystemParametersInfo(UINT action, UINT param, void* pvParam, UINT winIni);
// Whether the program has told the system that a screen saver runs.
bool ScreenSaverRunningNotice();
void MessageBeep(UINT type);

// Keyboard and pointer go to this program only, so that no other window and no
// desktop shortcut sees them (a password-protected saver); FALSE releases them.
void GrabDesktopInput(BOOL grab);

// Plays a sound. With SND_MEMORY `sound` is a RIFF WAVE image; a null sound
// stops what plays. SND_NOSTOP: nothing starts while a sound plays (FALSE).
// Without SND_ASYNC the call returns when the sound has ended.
BOOL sndPlaySound(const void* sound, UINT flags);

// Forgets the notice state (test set-up).
void ResetSystemServices();

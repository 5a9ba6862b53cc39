// The few values the saver keeps once per process rather than in its window:
// the burst bookkeeping, the quiet period after a password prompt, the two
// burst sounds, and where the random seed comes from.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Resources.h"
#include "platform/WinTypes.h"

// How many stars of the current burst have left the scene.
extern double g_dBurstStarsDone;
// Bursts launched while the banner rests.
extern std::int16_t g_nBannerWait;
// Until this tick count, mouse movement only updates the remembered position.
extern DWORD g_dwQuietUntil;

// SOUND 119, found, loaded and locked; null while sound is off.
extern HRSRC g_hrsrcSound1;
extern HGLOBAL g_hSound1;
extern void* g_pSound1;
// SOUND 112, the same.
extern HRSRC g_hrsrcSound2;
extern HGLOBAL g_hSound2;
extern void* g_pSound2;

// As a module of a desktop's screen-saver daemon the saver draws in a window
// it is given and the daemon owns everything else: input ends nothing, there
// is no password, no grab and no running notice; only the daemon ends it.
void SetModuleMode(bool module);
bool InModuleMode();

// Back to the values a fresh process starts with (tests, the renderer).
void ResetSaverGlobals();

// The seed of the scene's random numbers: the current time unless a fixed
// seed has been set, which makes a run reproducible pixel for pixel.
unsigned SaverSeed();
void SetFixedSaverSeed(std::optional<unsigned> seed);

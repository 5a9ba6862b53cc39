/*
 * Holds the process-wide values as plain globals, except the module flag and the fixed seed, which
 * sit in this unit and are reachable only through their functions.
 */
#include "saver/SaverGlobals.h"

#include <ctime>

double g_dBurstStarsDone = 0.0;
std::int16_t g_nBannerWait = 0;
DWORD g_dwQuietUntil = 0;

HRSRC g_hrsrcSound1 = nullptr;
HGLOBAL g_hSound1 = nullptr;
void* g_pSound1 = nullptr;
HRSRC g_hrsrcSound2 = nullptr;
HGLOBAL g_hSound2 = nullptr;
void* g_pSound2 = nullptr;

namespace {
std::optional<unsigned> g_fixedSeed;
bool g_moduleMode = false;
}  // namespace

// Nulls the sound handles without releasing them, and clears the module flag, so SetModuleMode has
// to come after it; a fixed seed survives.
void ResetSaverGlobals() {
  g_dBurstStarsDone = 0.0;
  g_nBannerWait = 0;
  g_dwQuietUntil = 0;
  g_hrsrcSound1 = nullptr;
  g_hSound1 = nullptr;
  g_pSound1 = nullptr;
  g_hrsrcSound2 = nullptr;
  g_hSound2 = nullptr;
  g_pSound2 = nullptr;
  g_moduleMode = false;
}

void SetModuleMode(bool module) { g_moduleMode = module; }
bool InModuleMode() { return g_moduleMode; }

unsigned SaverSeed() {
  if (g_fixedSeed) return *g_fixedSeed;
  return static_cast<unsigned>(std::time(nullptr));
}

void SetFixedSaverSeed(std::optional<unsigned> seed) { g_fixedSeed = seed; }

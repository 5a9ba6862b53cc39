// libasound reports every step of a failed device open on standard error
// ("ALSA lib confmisc.c: cannot find card '0'", eight lines on a machine
// without sound). A saver without a sound device is silent and says nothing,
// so those lines are turned off before SDL's audio driver first uses the library.
#pragma once

// Safe to call often and where libasound is missing (nothing happens then).
void SilenceAlsaDiagnostics();

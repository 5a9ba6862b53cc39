#include "platform/sdl2/QuietAlsa.h"

#include <dlfcn.h>

namespace {

// The signature of libasound's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(AlsaErrorHandler handler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaDiagnostics() {
  static const bool done = [] {
    // SDL opens the same library by this name, or has it linked: either way this
    // is the one instance it will use. It stays loaded, so that the handler set holds.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&SayNothing);
    return set != nullptr;
  }();
  (void)done;
}

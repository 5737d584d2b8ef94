// ALSA's error lines, dropped: SDL loads the library by name when its audio
// starts, and finds it loaded already with the handler in place.
#include "platform/devices/sound_library_quiet.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace tavlo_devices {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// alsa-lib's snd_lib_error_handler_t: file, line, function, error number, format, arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundLibrary() {
  // RTLD_NODELETE keeps the library, and the handler it holds, loaded after our
  // reference goes, until SDL opens it again.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")); set != nullptr) {
    set(dropAlsaMessage);
  }
  dlclose(alsa);
}
#else
void quietSoundLibrary() {}
#endif

}  // namespace tavlo_devices

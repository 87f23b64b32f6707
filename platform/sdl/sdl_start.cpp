#include "platform/sdl/sdl_start.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <wayland-client-core.h>

#include <cstdarg>

namespace pc {
namespace {

void DropSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

void DropDisplayLibraryMessage(const char*, va_list) {}

}  // namespace

void PrepareSdlStart() {
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  // The libraries are linked in with SDL (or are the ones SDL loads by
  // name later), so the hooks set here are the ones SDL's calls meet.
  snd_lib_error_set_handler(DropSoundLibraryMessage);
  wl_log_set_handler_client(DropDisplayLibraryMessage);
}

}  // namespace pc
